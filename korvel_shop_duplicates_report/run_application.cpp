#include "korvel_shop_duplicates_report/run_application.h"

#include "korvel_shop_duplicates_report/application/application_settings.h"
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"
#include "korvel_shop_duplicates_report/pages/login_page.h"
#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"
#include "korvel_shop_duplicates_report/start_up.h"
#include "korvel_shop_duplicates_report/widgets/my_form.h"

#include "pkg_simple_runner/application/simple_runner.h"
#include "tessel_desktop/base/desktop/footer/ks_network_configuration_icon.h"
#include "tessel_desktop/core/configuration.h"
#include "tessel_desktop/l10n/tessel_text.h"

#include "ks_platform/encoding.h"
#include "ks_platform/exception.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uri.h"
#include "ks_platform_qt/ks_application.h"
#include "ks_platform_qt/preference_store.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPointer>

#include <iostream>
#include <map>
#include <memory>
#include <string_view>

namespace korvel
{
namespace
{

constexpr const char* kOrganisationName = "Kestrane";
constexpr const char* kApplicationName = "korvel_shop_duplicates_report";

// Ends the event loop when the window is closed, whatever other top-level widgets exist.
class QuitOnClose : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

// Whether the authority of an absolute address ("scheme://authority/...") holds user information.
bool hasUserInfo(const std::string& address)
{
    const auto start = address.find("://");
    if (start == std::string::npos)
        return false;
    const auto end = address.find_first_of("/?#", start + 3);
    return address.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3).find('@')
        != std::string::npos;
}

// Whether the UTF-8 text holds a control character (C0, DEL, or C1 such as NEL, U+0085) or a
// Unicode line or paragraph separator (U+2028, U+2029): each ends a line in a log or in a reader
// that splits lines by Unicode's rules, and the C0 ones end a request's line or its text.
bool holdsBreakingCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c < 0x20 || c == 0x7f || (c == 0xc2 && next >= 0x80 && next <= 0x9f) || text.substr(i).starts_with("\u2028")
            || text.substr(i).starts_with("\u2029"))
            return true;
    }
    return false;
}

// Whether the address decodes to one of those characters ("%00", "%0a", "%7F", "%C2%85",
// "%E2%80%A8"): the address's own parser keeps the escapes as they are, so the request would carry
// them to a back-end that decodes them. A "%" that starts no escape stays as it is.
bool hasEncodedBreakingCharacter(std::string_view address)
{
    std::string decoded;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const int high = address[i] == '%' && i + 2 < address.size() ? ks::hexValue(address[i + 1]) : -1;
        const int low = high >= 0 ? ks::hexValue(address[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += address[i];
        }
    }
    return holdsBreakingCharacter(decoded);
}

// Fails as start-up would on the addresses of a parsed command line, without logging or registering
// anything; and on what start-up would take silently but cannot work or is surely a mistake: an
// address given twice, one with a control character or a line separator written as it is (it would
// end up in the log as two lines) or encoded, one with a space, one with a user name and password
// (they would travel in every request and show wherever the address does), port 0, and a REST
// address that is not http or https. Words that are no option are left alone: they set nothing,
// and a desktop launcher or a script may pass one. The texts never quote the address.
void checkAddresses(const ks::ArgResults& results)
{
    std::map<std::string, std::string> options;
    for (const char* name : {"rest", "socket"}) {
        const std::string option = std::string("--") + name;
        if (results.count(name) > 1)
            throw ks::Exception("The option " + option + " is given more than once.");
        const auto value = results.option(name);
        if (!value)
            continue;
        if (holdsBreakingCharacter(*value))
            throw ks::Exception("The address of " + option + " holds a control character (a line break or a tab).");
        // No address holds a space as it is; %20, the way one carries a space, is taken.
        if (value->find(' ') != std::string::npos)
            throw ks::Exception("The address of " + option + " holds a space; write a space in an address as %20.");
        if (hasEncodedBreakingCharacter(*value))
            throw ks::Exception("The address of " + option + " holds an encoded control character (such as %00).");
        if (hasUserInfo(*value))
            throw ks::Exception("The address of " + option
                                + " holds a user name or password; give the address without them.");
        options[name] = *value;
    }
    ks::Configuration configuration;
    configuration.setOptions(options);
    configuration.servername();
    const ks::Uri rest = ks::Uri::parse(configuration.restUrl());
    if (rest.scheme() != "http" && rest.scheme() != "https")
        throw ks::Exception("The address of --rest is not an http or https address.");
    for (const auto& [name, value] : options) {
        if (ks::Uri::parse(value).port() == 0)
            throw ks::Exception("The address of --" + name + " names port 0, where no server can be reached.");
    }
}

} // namespace

std::string usageText()
{
    return std::string("Usage: ") + kApplicationName + " [options]\n\n" + commandLineParser().usage() + "\n";
}

std::optional<int> handleCommandLine(const std::vector<std::string>& arguments)
{
    try {
        const auto results = commandLineParser().parse(arguments);
        // The help ends start-up before the addresses are ever read, so a bad one does not hide it.
        if (results.flag("help")) {
            std::cout << usageText() << std::flush;
            return 0;
        }
        checkAddresses(results);
    } catch (const ks::Exception& error) {
        std::cerr << kApplicationName << ": " << error.message() << "\n\n" << usageText() << std::flush;
        return kExitUsage;
    }
    return std::nullopt;
}

int runApplication(int argc, char** argv)
{
    return runApplication(argc, argv, {});
}

int runApplication(int argc, char** argv, ks::SimpleRunnerLocalTools localTools)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto exitCode = handleCommandLine(arguments))
        return *exitCode;

    // The preference store is the platform's own place for these names; set before the first
    // preference is read or written.
    QCoreApplication::setOrganizationName(kOrganisationName);
    QCoreApplication::setApplicationName(kApplicationName);
    std::unique_ptr<ks::KSApplication> ownApplication;
    if (!QCoreApplication::instance())
        ownApplication = std::make_unique<ks::KSApplication>(argc, argv);

    // The back-end's API level is asked while the window is built; the window opens once the
    // answer is in (or the wait is over).
    std::unique_ptr<ApiLevelRequest> apiLevel;
    if (const auto exitCode = startUp(arguments, &apiLevel))
        return *exitCode;
    // While that thread loads libcurl, this one reads the system's fonts, which the window's first
    // text needs anyway. Done later, amid the window's widgets, it would find this thread waiting
    // on the library loader's lock for much of that load: a thread-local object's first use takes
    // the lock too, and building the widgets makes a few.
    QFontDatabase::families();

    const auto application = ks::ServiceLocator::instance().get<ks::IApplication>();
    const QString title = QString::fromUtf8(kApplicationTitle);
    ks::SimpleRunnerSettings settings(
        title, applicationBuildVersion(), ks::FeedbackData::builtIn(), [](QWidget*) -> QWidget* { return new MyForm; },
        applicationWorker());
    settings.beforeShow = [&apiLevel] { apiLevel->finish(); };
    settings.localTools = localTools;
    auto window = ks::simpleRunner<MyFormParametersProvider>(
        application, [](QWidget*) -> QWidget* { return new ks::KSNetworkConfigurationIcon; }, {},
        {KorvelShopDuplicatesReportText::delegate(), ks::TesselText::delegate()},
        std::make_shared<MyFormParametersProvider>(),
        ks::RouteMap{{"/sample", [title](QWidget*) -> QWidget* { return new LoginPage(title); }}}, std::move(settings));

    QuitOnClose quitOnClose;
    window->installEventFilter(&quitOnClose);
    const int exitCode = QCoreApplication::exec();
    // Taking the window down disposes the root, which closes the background worker.
    window.reset();
    // A choice made just before the close is in the file before the program ends.
    ks::PreferenceStore::waitForBackgroundWrites();
    return exitCode;
}

} // namespace korvel
