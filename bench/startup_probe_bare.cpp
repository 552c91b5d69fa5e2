// The reference of startup_bench: a bare Qt Widgets program, built like the application, that
// shows a login-like form (a title bar, two labelled fields and a button in a framed box) in a
// window of the application's size. Its page is the whole window.
//
// Before its window shows it does what the application cannot leave out there: it asks the back-end
// named by its one argument for its API level ("<url>/api/version"), loading libcurl for that
// request, as the application's own first request does (dlopen, kept loaded, libcurl initialised
// once). The request runs on a thread of its own while the form is built, and the window shows once
// it has ended. A failed request ends the program without a report, so the benchmark cannot take a
// reference that skipped the work.

#include "startup_probe.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <thread>

namespace
{

std::size_t discardBody(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

template <typename Function>
Function resolve(void* library, const char* name)
{
    auto* function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function)
        std::_Exit(5);
    return function;
}

// One GET of the back-end's API level; false when libcurl is missing or the request fails.
bool askApiLevel(const std::string& url)
{
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    const auto globalInit = resolve<decltype(&::curl_global_init)>(library, "curl_global_init");
    const auto init = resolve<decltype(&::curl_easy_init)>(library, "curl_easy_init");
    const auto setopt = resolve<decltype(&::curl_easy_setopt)>(library, "curl_easy_setopt");
    const auto perform = resolve<decltype(&::curl_easy_perform)>(library, "curl_easy_perform");
    const auto getinfo = resolve<decltype(&::curl_easy_getinfo)>(library, "curl_easy_getinfo");
    const auto cleanup = resolve<decltype(&::curl_easy_cleanup)>(library, "curl_easy_cleanup");
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return false;
    CURL* easy = init();
    if (!easy)
        return false;
    const std::string address = url + "/api/version";
    setopt(easy, CURLOPT_URL, address.c_str());
    setopt(easy, CURLOPT_NOSIGNAL, 1L);
    setopt(easy, CURLOPT_WRITEFUNCTION, discardBody);
    long status = 0;
    const bool answered
        = perform(easy) == CURLE_OK && getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    cleanup(easy);
    return answered;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const ks::bench::StartUpProbe probe([](const QWidget*) { return true; });
    if (argc < 2)
        return 2;
    bool answered = false;
    std::thread request([&answered, url = std::string(argv[1])] { answered = askApiLevel(url); });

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

    request.join();
    if (!answered)
        return 4;
    window.show();
    return QApplication::exec();
}
