/*
 * Keeps a process-wide registry of held texts and replaces them in any string with their marks.
 * Each Hold adds its non-empty forms under a fresh id and removes them when destroyed or
 * overwritten. Each change rebuilds, under the mutex, an immutable snapshot sorted longest first.
 * redact only copies the snapshot pointer under the mutex and replaces without it; the snapshot it
 * uses stays alive through its shared pointer while holds change.
 */
#include "ks_platform/secrets.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace ks
{
namespace
{

// A held text is shared by its hold and the snapshots, never copied, and wiped when the last of
// them lets it go: a password does not linger in freed memory.
using Text = std::shared_ptr<const std::string>;
using Entry = std::pair<Text, std::string>; // text, mark
using Snapshot = std::vector<Entry>;

// The deleter overwrites every character with zero before freeing, so whichever owner lets go
// last, hold or snapshot, wipes the text.
Text heldText(std::string text)
{
    return Text(new std::string(std::move(text)), [](const std::string* held) {
        auto* wiped = const_cast<std::string*>(held);
        std::fill(wiped->begin(), wiped->end(), '\0');
        delete wiped;
    });
}

struct Registry
{
    std::mutex mutex;
    std::map<std::uint64_t, std::vector<Entry>> holds;
    std::uint64_t nextId = 1;
    // Rebuilt on every change, so that cleaning a text never waits for a change to finish.
    std::shared_ptr<const Snapshot> snapshot = std::make_shared<const Snapshot>();

    // Flattens all holds into one list, longest texts first. Stable sorting keeps registration
    // order among equal lengths, and where equal texts stand next to each other only the first,
    // with its mark, is kept.
    void rebuild()
    {
        auto next = std::make_shared<Snapshot>();
        for (const auto& [id, entries] : holds)
            next->insert(next->end(), entries.begin(), entries.end());
        std::stable_sort(next->begin(), next->end(),
                         [](const Entry& a, const Entry& b) { return a.first->size() > b.first->size(); });
        next->erase(std::unique(next->begin(), next->end(),
                                [](const Entry& a, const Entry& b) { return *a.first == *b.first; }),
                    next->end());
        snapshot = std::move(next);
    }
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

Secrets::Hold::Hold(std::vector<std::string> forms, std::string mark)
{
    std::vector<Entry> entries;
    for (std::string& form : forms) {
        if (!form.empty())
            entries.emplace_back(heldText(std::move(form)), mark);
    }
    // A hold with no non-empty form keeps id 0 and never touches the registry.
    if (entries.empty())
        return;
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    m_id = reg.nextId++;
    reg.holds.emplace(m_id, std::move(entries));
    reg.rebuild();
}

Secrets::Hold::~Hold()
{
    release();
}

Secrets::Hold::Hold(Hold&& other) noexcept
    : m_id(std::exchange(other.m_id, 0))
{ }

Secrets::Hold& Secrets::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        release();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Secrets::Hold::release()
{
    // Id 0 marks a hold that holds nothing or was moved from, so release has nothing to remove.
    if (m_id == 0)
        return;
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.holds.erase(m_id);
    reg.rebuild();
    m_id = 0;
}

std::string Secrets::redact(std::string text)
{
    std::shared_ptr<const Snapshot> snapshot;
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        snapshot = reg.snapshot;
    }
    for (const auto& [secret, mark] : *snapshot) {
        // Searching resumes past the mark just inserted, so a mark that contains the secret is not
        // found and replaced again.
        for (auto at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + mark.size()))
            text.replace(at, secret->size(), mark);
    }
    return text;
}

} // namespace ks
