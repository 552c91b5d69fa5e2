/*
 * Stores the form's validity, telling listeners only when it changes.
 */
#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"

namespace ks
{

void MyFormIsValidProvider::setValid(bool valid)
{
    if (valid == m_valid)
        return;
    m_valid = valid;
    notifyListeners();
}

} // namespace ks
