/*
 * Holds the root-view wrapping function; by default it returns the view it receives unchanged.
 */
#include "pkg_simple_runner/vo/application_wrapper_builder.h"

namespace ks
{

ApplicationWrapperBuilder::ApplicationWrapperBuilder()
    : m_wrap([](QWidget* view) { return view; })
{ }

ApplicationWrapperBuilder::ApplicationWrapperBuilder(Wrap wrap)
    : m_wrap(std::move(wrap))
{ }

} // namespace ks
