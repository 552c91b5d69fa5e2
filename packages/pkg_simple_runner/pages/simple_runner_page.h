#pragma once

#include "pkg_simple_runner/navigation/route_map.h"
#include "pkg_simple_runner/providers/form_parameters_reader.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace ks
{

class SimpleRunnerPageController;
class SimpleRunnerPageView;

// The page of "/runner": the application's form above the worker runner, between the shared
// header and footer, with the progress card over the page while a run is busy.
class SimpleRunnerPage : public QWidget
{
    Q_OBJECT

public:
    SimpleRunnerPage(QString title, RouteMap::Builder form, FormParametersReader readForm, QWidget* parent = nullptr);
    ~SimpleRunnerPage() override;

    const QString& title() const { return m_title; }
    const RouteMap::Builder& form() const { return m_form; }
    const FormParametersReader& readForm() const { return m_readForm; }

    SimpleRunnerPageController& controller() const { return *m_controller; }
    // Made when the page is first shown; null before.
    SimpleRunnerPageView* view() const { return m_view; }

protected:
    bool event(QEvent* event) override;

private:
    QString m_title;
    RouteMap::Builder m_form;
    FormParametersReader m_readForm;
    std::unique_ptr<SimpleRunnerPageController> m_controller;
    SimpleRunnerPageView* m_view = nullptr;
};

} // namespace ks
