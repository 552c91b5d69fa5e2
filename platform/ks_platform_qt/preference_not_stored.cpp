/*
 * Builds the PreferenceNotStored exception. Its message joins the key, the file and an English
 * reason chosen by Reason. The key, file, reason and error code are kept apart for callers that
 * word their own message.
 */
#include "ks_platform_qt/preference_not_stored.h"

namespace ks
{
namespace
{

std::string reasonText(PreferenceNotStored::Reason reason, std::error_code code)
{
    // Only Reason::system uses the error code, through its message. Reason::refused leaves the
    // switch and gets the generic text below, as would any value outside the enum.
    switch (reason) {
    case PreferenceNotStored::Reason::system:
        return code.message();
    case PreferenceNotStored::Reason::damaged:
        return "it holds lines that cannot be read, so it is left as it is";
    case PreferenceNotStored::Reason::wouldChangeOthers:
        return "with the new value it would not read back as it should, so it is left as it is";
    case PreferenceNotStored::Reason::refused:
        break;
    }
    return "it cannot be written";
}

} // namespace

PreferenceNotStored::PreferenceNotStored(QString key, QString file, Reason reason, std::error_code code)
    : Exception("Cannot store the preference \"" + key.toStdString() + "\" in " + file.toStdString() + ": "
                + reasonText(reason, code))
    , m_key(std::move(key))
    , m_file(std::move(file))
    , m_reason(reason)
    , m_code(code)
{ }

std::string PreferenceNotStored::toString() const
{
    // Puts the class name in front of the message built in the constructor.
    return "PreferenceNotStored: " + message();
}

} // namespace ks
