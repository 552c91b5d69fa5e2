// Starts the frame on a plain QApplication, as an application that forgot the KSApplication would,
// and prints what simpleRunner says. Run by the frame's tests in a process of its own: a process
// has one application object.

#include "pkg_simple_runner/application/application_impl.h"
#include "pkg_simple_runner/application/simple_runner.h"
#include "pkg_simple_runner/providers/form_parameters_provider.h"

#include <QApplication>
#include <QLabel>

#include <iostream>

namespace
{

class NoForm : public ks::FormParametersProvider
{
public:
    bool doValidate(QWidget*) override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        ks::SimpleRunnerSettings settings(
            "Plain", ks::KSBuildVersion("plain", "Build 2025-01-07 - 10:56:09", "Revision 1", "Version 1.0.0"),
            ks::FeedbackData::builtIn(), {}, ks::Worker({}, {}));
        auto window = ks::simpleRunner<NoForm>(
            std::make_shared<ks::ApplicationImpl>(), [](QWidget*) -> QWidget* { return new QLabel; }, {}, {},
            std::make_shared<NoForm>(), {}, std::move(settings));
    } catch (const std::exception& error) {
        std::cout << error.what() << std::endl;
        return 3;
    }
    std::cout << "started" << std::endl;
    return 0;
}
