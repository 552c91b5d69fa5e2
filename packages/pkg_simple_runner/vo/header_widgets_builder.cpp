/*
 * Stores the header-building function; the default makes a new, empty, unparented QWidget on each
 * call.
 */
#include "pkg_simple_runner/vo/header_widgets_builder.h"

#include <QWidget>

namespace ks
{

HeaderWidgetsBuilder::HeaderWidgetsBuilder()
    : m_builder([](QWidget*) { return new QWidget(); })
{ }

HeaderWidgetsBuilder::HeaderWidgetsBuilder(Builder builder)
    : m_builder(std::move(builder))
{ }

} // namespace ks
