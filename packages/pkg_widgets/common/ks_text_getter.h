#pragma once

#include <QString>

#include <functional>

namespace ks
{

// A text that depends on the locale, handed to the kit's elements as a function: it is called every
// time the element refreshes, so a change of language shows at once.
using KSTextGetter = std::function<QString()>;

// A getter of a fixed text.
inline KSTextGetter fixedText(QString text)
{
    return [text = std::move(text)] { return text; };
}

} // namespace ks
