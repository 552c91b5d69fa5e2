#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ks
{

// The process-wide list of texts that never leave the process: the session id once it is known,
// the password while a login runs, each in every form in which it travels (as a URL path segment,
// base64, ...). The logger cleans every record of them before its listeners see it, the mail
// sender every mail body before it goes out. Thread-safe.
class Secrets
{
public:
    // Keeps its texts on the list for as long as it lives. Texts may be held by several holds at
    // once: a text leaves the list with the last hold of it.
    class Hold
    {
    public:
        Hold() = default;
        // Every non-empty text of `forms` is replaced by `mark` wherever it stands.
        Hold(std::vector<std::string> forms, std::string mark);
        ~Hold();
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        void release();
        std::uint64_t m_id = 0;
    };

    // `text` with every held text replaced by its mark, the longest texts first (so that a form
    // that holds another is replaced whole).
    static std::string redact(std::string text);
};

} // namespace ks
