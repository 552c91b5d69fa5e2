#pragma once

#include <QWidget>

namespace ks
{

// The view of a screen split into controller, model and view: a widget that shows what its
// controller (`state`) holds. widget() is the stateful widget that the controller belongs to,
// i.e. the screen's configuration. The controller outlives its view: the screen owns both and
// destroys the view first.
template <class State>
class KSStatefulWidgetView : public QWidget
{
public:
    explicit KSStatefulWidgetView(State& state, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_state(&state)
    {
    }

    State& state() const { return *m_state; }
    decltype(auto) widget() const { return m_state->widget(); }

private:
    State* m_state;
};

} // namespace ks
