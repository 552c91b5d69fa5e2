#pragma once

#include "pkg_core/enums/error_severity.h"
#include "pkg_core/mixins/ks_formatters_mixin.h"

#include <concepts>
#include <sstream>
#include <string>
#include <type_traits>

namespace ks
{

// One line of the on-screen log and of the report file. The id (a time-based UUID) and the time
// (local yyyy-mm-dd hh:mm:ss.mmm of the clock) are fixed when the entry is made: an entry made in
// the background worker carries the worker's time. A plain value: entries cross threads as copies.
class KSLogInfo : public KSFormattersMixin
{
public:
    KSLogInfo(ErrorSeverity severity, std::string message, bool bold = false);

    // A message that is not a text is kept as its text form (toString(), or what << writes).
    template <class Message>
    requires(!std::is_convertible_v<const Message&, std::string>)
        KSLogInfo(ErrorSeverity severity, const Message& message, bool bold = false)
        : KSLogInfo(severity, textForm(message), bold)
    { }

    const std::string& id() const { return m_id; }
    const std::string& time() const { return m_time; }
    const std::string& message() const { return m_message; }
    ErrorSeverity severity() const { return m_severity; }
    bool bold() const { return m_bold; }

    // The time, two blanks and the message: the entry's line in the report file.
    std::string toString() const;

private:
    friend class KSLogViewerStore;
    // An entry read back from the store that kept it, with the id and time it was made with.
    KSLogInfo(std::string id, std::string time, std::string message, ErrorSeverity severity, bool bold);

    template <class Message>
    static std::string textForm(const Message& message)
    {
        if constexpr (requires {
                          {
                              message.toString()
                              } -> std::convertible_to<std::string>;
                      }) {
            return message.toString();
        } else if constexpr (std::is_same_v<Message, bool>) {
            return message ? "true" : "false";
        } else {
            std::ostringstream out;
            out << message;
            return out.str();
        }
    }

    std::string m_id;
    std::string m_time;
    std::string m_message;
    ErrorSeverity m_severity;
    bool m_bold;
};

} // namespace ks
