#pragma once

#include "ks_platform/exception.h"

#include <QString>

#include <system_error>

namespace ks
{

// A preference that could not be stored: its key, the store's file and why, for a window that says
// so in its own language. The message reads "Cannot store the preference "<key>" in <file>:
// <reason>", the reason in English.
class PreferenceNotStored : public Exception
{
public:
    enum class Reason
    {
        // The system refused to read or write the file: code() says why.
        system,
        // The file holds lines that QSettings cannot read: it is left as it is.
        damaged,
        // The file with the new value would not read back as it should (the value, or another key
        // it holds): it is left as it is.
        wouldChangeOthers,
        // The platform's own store refused the value, for a reason it does not tell.
        refused,
    };

    PreferenceNotStored(QString key, QString file, Reason reason, std::error_code code = {});

    const QString& key() const { return m_key; }
    const QString& file() const { return m_file; }
    Reason reason() const { return m_reason; }
    std::error_code code() const { return m_code; }

    // "PreferenceNotStored: <message>"
    std::string toString() const override;

private:
    QString m_key;
    QString m_file;
    Reason m_reason;
    std::error_code m_code;
};

} // namespace ks
