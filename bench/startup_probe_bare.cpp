// The reference of startup_bench: a bare Qt Widgets program, built like the application, that
// shows a login-like form (a title bar, two labelled fields and a button in a framed box) in a
// window of the application's size. Its page is the whole window.

#include "startup_probe.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const ks::bench::StartUpProbe probe([](const QWidget*) { return true; });

    QWidget window;
    window.setWindowTitle("Login");
    window.setMinimumSize(1280, 720);
    auto* outer = new QVBoxLayout(&window);
    auto* box = new QFrame;
    box->setFrameShape(QFrame::StyledPanel);
    box->setFixedSize(320, 382);
    auto* form = new QVBoxLayout(box);
    form->addWidget(new QLabel("Login"));
    for (const char* label : {"User name", "Password"}) {
        form->addWidget(new QLabel(label));
        auto* field = new QLineEdit;
        field->setPlaceholderText(label);
        if (QString(label) == "Password")
            field->setEchoMode(QLineEdit::Password);
        form->addWidget(field);
    }
    form->addStretch();
    form->addWidget(new QPushButton("Login"));
    outer->addWidget(box, 0, Qt::AlignCenter);
    window.resize(1280, 720);
    window.show();
    return QApplication::exec();
}
