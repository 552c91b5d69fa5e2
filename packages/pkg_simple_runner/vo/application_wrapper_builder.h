#pragma once

#include <functional>

class QWidget;

namespace ks
{

// What the frame applies to the application root before it runs: a function from a view to the
// view that wraps it. By default the view itself.
class ApplicationWrapperBuilder
{
public:
    using Wrap = std::function<QWidget*(QWidget* view)>;

    ApplicationWrapperBuilder();
    explicit ApplicationWrapperBuilder(Wrap wrap);

    const Wrap& wrap() const { return m_wrap; }

private:
    Wrap m_wrap;
};

} // namespace ks
