#pragma once

#include "pkg_simple_runner/providers/form_parameters_provider.h"

#include "pkg_state_management/extensions/read_context.h"

#include <functional>
#include <memory>

class QObject;

namespace ks
{

// How the frame's views find the application's form parameters: the provider tree holds them
// under the application's own type P, so that the application's form and the frame find the same
// object.
using FormParametersReader = std::function<std::shared_ptr<FormParametersProvider>(const QObject* context)>;

// Reads the provided P; fails with "Provider not found: P" when there is none.
template <class P>
FormParametersReader formParametersReader()
{
    static_assert(std::is_base_of_v<FormParametersProvider, P>, "form parameters derive from FormParametersProvider");
    return [](const QObject* context) -> std::shared_ptr<FormParametersProvider> { return read<P>(context); };
}

} // namespace ks
