/*
 * Stores the function that builds the application's footer view from a context widget.
 */
#include "pkg_simple_runner/vo/footer_widgets_builder.h"

namespace ks
{

FooterWidgetsBuilder::FooterWidgetsBuilder(Builder builder)
    : m_builder(std::move(builder))
{ }

} // namespace ks
