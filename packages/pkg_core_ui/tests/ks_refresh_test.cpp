#include "pkg_core_ui/utils/ks_refresh.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ks;

namespace
{

// Notes each refresh with its name and whether Qt had polished it by then.
class Probe : public QWidget
{
public:
    Probe(std::string name, std::vector<std::string>& log, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_log(log)
    { }

protected:
    bool event(QEvent* event) override
    {
        return refreshAfter(
            event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); },
            [this] { m_log.push_back(m_name + (testAttribute(Qt::WA_WState_Polished) ? "" : " (unpolished)")); });
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

} // namespace

TEST(KSRefresh, ThemeAndLanguageEventsAskForTheirRefreshOnly)
{
    struct Case
    {
        QEvent::Type type;
        bool theme, language;
    };
    const Case cases[] = {
        {QEvent::PaletteChange, true, false},  {QEvent::ParentChange, true, false}, {QEvent::Polish, true, false},
        {QEvent::LanguageChange, false, true}, {QEvent::FontChange, false, false},  {QEvent::Show, false, false},
        {QEvent::LocaleChange, false, false},
    };
    for (const Case& c : cases) {
        const QEvent event(c.type);
        EXPECT_EQ(isRefreshEvent(&event, KSRefreshOn::theme), c.theme) << c.type;
        EXPECT_EQ(isRefreshEvent(&event, KSRefreshOn::language), c.language) << c.type;
        EXPECT_EQ(isRefreshEvent(&event, KSRefreshOn::themeAndLanguage), c.theme || c.language) << c.type;
    }
}

TEST(KSRefresh, TheWidgetRefreshesAfterQtHasHandledTheEvent)
{
    std::vector<std::string> log;
    Probe parent("parent", log);
    new Probe("child", log, &parent);

    // Polished first (the parent, then its children), so whatever the refresh sets stands.
    parent.ensurePolished();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));

    // A new language reaches the children before the parent reads its own texts again.
    log.clear();
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&parent, &languageChange);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
}
