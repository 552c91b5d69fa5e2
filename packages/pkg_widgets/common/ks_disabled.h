#pragma once

#include <QWidget>

#include <optional>

namespace ks
{

// Shows its child at half opacity while its flag is set, unless an enclosing KSDisabled already
// dims it (content is never dimmed twice). Input still reaches the child: elements that must ignore
// input while disabled disable themselves.
class KSDisabled : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kDimmedOpacity = 0.5;

    explicit KSDisabled(bool disabled, QWidget* child = nullptr, QWidget* parent = nullptr);

    // The element's flag (not QWidget's enabled state, which this element leaves alone).
    bool disabled() const { return m_disabled; }
    void setDisabledFlag(bool disabled);

    QWidget* child() const { return m_child; }
    // Replaces the child; the old one is taken out at once and deleted when control returns to the
    // event loop.
    void setChild(QWidget* child);

    // True when this element itself paints its subtree at half opacity.
    bool dims() const { return m_dims; }
    // The opacity this element's subtree is shown at, counting an enclosing dimming element.
    double opacity() const;

    // The opacity carried by the nearest enclosing dimming element of `widget`, none without one.
    static std::optional<double> inheritedOpacity(const QWidget* widget);

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    bool m_disabled;
    bool m_dims = false;
    QWidget* m_child = nullptr;
};

} // namespace ks
