#pragma once

#include <QWidget>

namespace ks
{

// The view of a screen split into controller, model and view: a widget that shows what its
// controller (`state`) holds. widget() is the stateful widget that the controller belongs to,
// i.e. the screen's configuration. The view only refers to its controller. A screen that holds
// the controller as a member and the view as a child widget destroys the controller first
// (members go before ~QWidget deletes the children), so such a view must not use state() in its
// destructor.
template <class State>
class KSStatefulWidgetView : public QWidget
{
public:
    explicit KSStatefulWidgetView(State& state, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_state(&state)
    { }

    State& state() const { return *m_state; }
    decltype(auto) widget() const { return m_state->widget(); }

private:
    State* m_state;
};

} // namespace ks
