#pragma once

#include <functional>

class QWidget;

namespace ks
{

// The extra view an application places in the frame's header. By default an empty box.
class HeaderWidgetsBuilder
{
public:
    using Builder = std::function<QWidget*(QWidget* context)>;

    HeaderWidgetsBuilder();
    explicit HeaderWidgetsBuilder(Builder builder);

    const Builder& builder() const { return m_builder; }

private:
    Builder m_builder;
};

} // namespace ks
