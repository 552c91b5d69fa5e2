#pragma once

#include <functional>

class QWidget;

namespace ks
{

// The extra view an application places in the frame's footer.
class FooterWidgetsBuilder
{
public:
    using Builder = std::function<QWidget*(QWidget* context)>;

    explicit FooterWidgetsBuilder(Builder builder);

    const Builder& builder() const { return m_builder; }

private:
    Builder m_builder;
};

} // namespace ks
