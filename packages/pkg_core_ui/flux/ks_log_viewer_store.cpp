/*
 * Keeps the log's entries packed and reads them back. The constructor subscribes doAdd and doClear
 * to the two actions, each followed by a store trigger. doAdd checks the lengths and packs the id
 * when it is a lower-case UUID. It then copies any id text, the time and the message side by side
 * into space handed out by keep(). line() reads an entry in place, entry() copies it out as a
 * KSLogInfo, and the queries and the file report are built on these two.
 */
#include "pkg_core_ui/flux/ks_log_viewer_store.h"

#include "pkg_core_ui/extensions/ks_flux_store_trigger_extension.h"

#include "pkg_core/exceptions/range_error.h"
#include "pkg_rate_limit/ks_throttler.h"

#include "ks_platform/write_file_whole.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace ks
{
namespace
{

// Texts of most lines go into shared blocks of this size; a longer text gets a block of its own.
constexpr std::size_t kBlockSize = 64 * 1024;
// From a quarter block (16384 bytes) a text gets a block of exactly its size. Below that, a new
// shared block abandons only the old block's tail, which is shorter than the text and so under a
// quarter block.
constexpr std::size_t kOwnBlockFrom = kBlockSize / 4;

// The high bit of severityAndBold holds the bold flag and the low bits hold the severity's value,
// so that value must stay below 0x80.
constexpr std::uint8_t kBold = 0x80;

// Lower-case digits only. An upper-case UUID is therefore not packed and is kept as its text, so
// entry() returns it unchanged even though unpackId writes lower case.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The dash positions of the 8-4-4-4-12 text form.
bool isDash(std::size_t position)
{
    return position == 8 || position == 13 || position == 18 || position == 23;
}

// A UUID in its lower-case text form as its 16 bytes; false for any other text.
bool packId(std::string_view text, std::array<unsigned char, 16>& bytes)
{
    if (text.size() != 36)
        return false;
    std::size_t out = 0;
    // Each hex pair is read at i and i + 1, and i then skips the second digit. The dash positions
    // keep every pair inside the 36 characters, giving 4 + 2 + 2 + 2 + 6 = 16 bytes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDash(i)) {
            if (text[i] != '-')
                return false;
            continue;
        }
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[out++] = static_cast<unsigned char>(high * 16 + low);
        ++i;
    }
    return true;
}

std::string unpackId(const std::array<unsigned char, 16>& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 restore the 8-4-4-4-12 form.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace

KSLogViewerStore::KSLogViewerStore(TimerFactory timers)
    : KSStore(KSThrottler<KSStore*>(std::move(timers)))
{
    // Subscribing here, before actions() can be reached, puts the store's handlers ahead of any
    // other listener.
    triggerOnActionV2(*this, m_actions.add, [this](const KSLogInfo& entry) { doAdd(entry); });
    triggerOnActionV2(*this, m_actions.clear, [this] { doClear(); });
}

KSLogViewerStore::~KSLogViewerStore() = default;

const char* KSLogViewerStore::keep(std::string_view first, std::string_view second, std::string_view third)
{
    const std::size_t size = first.size() + second.size() + third.size();
    char* place = nullptr;
    // Example: a first 100-byte text opens a 65536-byte block, leaving 65436 bytes free after it.
    // A 20000-byte text then gets a block of its own, and the next short text still goes right
    // after the first.
    if (size > m_freeSize) {
        const std::size_t blockSize = size >= kOwnBlockFrom ? size : kBlockSize;
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        place = m_blocks.back().get();
        // A text with a block of its own leaves the shared block in use as it is.
        if (blockSize == kBlockSize) {
            m_free = place + size;
            m_freeSize = blockSize - size;
        }
    } else {
        place = m_free;
        m_free += size;
        m_freeSize -= size;
    }
    char* out = place;
    // The parts are copied with no separator; the lengths kept in Entry are what split them again.
    for (std::string_view part : {first, second, third}) {
        std::copy(part.begin(), part.end(), out);
        out += part.size();
    }
    return place;
}

void KSLogViewerStore::doAdd(const KSLogInfo& entry)
{
    // The lengths are checked before anything is stored, so a throw leaves the log unchanged; the
    // limits are the widths of the Entry length fields.
    if (entry.message().size() > std::numeric_limits<std::uint32_t>::max()
        || entry.time().size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("KSLogViewerStore: log entry too long");
    Entry kept{};
    std::string_view id;
    // An id that is not a lower-case UUID is kept as text of at most 255 bytes, in front of the
    // time.
    if (!packId(entry.id(), kept.id)) {
        if (entry.id().size() > std::numeric_limits<std::uint8_t>::max())
            throw std::length_error("KSLogViewerStore: log entry id too long");
        id = entry.id();
        kept.idLength = static_cast<std::uint8_t>(id.size());
    }
    kept.timeLength = static_cast<std::uint16_t>(entry.time().size());
    kept.messageLength = static_cast<std::uint32_t>(entry.message().size());
    // Example: a severity of value 2 with bold set gives 0x82.
    kept.severityAndBold
        = static_cast<std::uint8_t>(static_cast<std::uint8_t>(entry.severity()) | (entry.bold() ? kBold : 0));
    kept.text = keep(id, entry.time(), entry.message());
    m_entries.push_back(kept);
}

void KSLogViewerStore::doClear()
{
    m_entries.clear();
    // Freeing the deque's spare memory and all blocks means a cleared log keeps nothing of a long
    // run; every Line read earlier now points at freed memory.
    m_entries.shrink_to_fit();
    m_blocks.clear();
    m_free = nullptr;
    m_freeSize = 0;
}

KSLogViewerStore::Line KSLogViewerStore::line(std::size_t index) const
{
    const Entry& kept = m_entries.at(index);
    // at() throws std::out_of_range for a bad index. The time starts after the id text, which has
    // length 0 when the id was packed.
    const char* time = kept.text + kept.idLength;
    return Line{std::string_view(time, kept.timeLength), std::string_view(time + kept.timeLength, kept.messageLength),
                static_cast<ErrorSeverity>(kept.severityAndBold & ~kBold), (kept.severityAndBold & kBold) != 0};
}

KSLogInfo KSLogViewerStore::entry(std::size_t index) const
{
    const Entry& kept = m_entries.at(index);
    const Line text = line(index);
    // A packed id is written back as lower-case UUID text; otherwise the kept id text is copied.
    std::string id = kept.idLength == 0 ? unpackId(kept.id) : std::string(kept.text, kept.idLength);
    return KSLogInfo(std::move(id), std::string(text.time), std::string(text.message), text.severity, text.bold);
}

std::vector<KSLogInfo> KSLogViewerStore::withSeverity(ErrorSeverity severity) const
{
    std::vector<KSLogInfo> result;
    // Filters through line(), so only matching entries are copied.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (line(i).severity == severity)
            result.push_back(entry(i));
    return result;
}

bool KSLogViewerStore::hasErrors() const
{
    // Stops at the first error without copying any text.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (line(i).severity == ErrorSeverity::error)
            return true;
    return false;
}

bool KSLogViewerStore::hasWarnings() const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (line(i).severity == ErrorSeverity::warning)
            return true;
    return false;
}

std::vector<KSLogInfo> KSLogViewerStore::errors() const
{
    return withSeverity(ErrorSeverity::error);
}

std::vector<KSLogInfo> KSLogViewerStore::warnings() const
{
    return withSeverity(ErrorSeverity::warning);
}

std::vector<KSLogInfo> KSLogViewerStore::fetchAll(double max) const
{
    // NaN is tested on its own because it compares false with 0 and would pass the sign check.
    if (std::isnan(max) || max < 0) {
        std::ostringstream value;
        value << max;
        throw RangeError("fetchAll: the number of entries must not be negative: " + value.str());
    }
    // Example: with 5 entries, max 2.9 gives count 2, so entries 3 and 4 are returned; infinity or
    // 7 gives all 5. count never exceeds the size, so the start index cannot wrap.
    const std::size_t count
        = max >= static_cast<double>(m_entries.size()) ? m_entries.size() : static_cast<std::size_t>(std::trunc(max));
    std::vector<KSLogInfo> result;
    result.reserve(count);
    for (std::size_t i = m_entries.size() - count; i < m_entries.size(); ++i)
        result.push_back(entry(i));
    return result;
}

void KSLogViewerStore::writeToFile(const std::filesystem::path& file,
                                   std::span<const KSLogInfo> following,
                                   const WholeFileCalls& calls,
                                   const OwnFileNames& ownNames) const
{
    // Each line is the time, two spaces, then the message; id, severity and bold are not written.
    // The whole report is built in memory before the single whole-file write.
    std::string report;
    const auto append = [&report](std::string_view time, std::string_view message) {
        report.append(time);
        report += "  ";
        report.append(message);
        report += '\n';
    };
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Line stored = line(i);
        append(stored.time, stored.message);
    }
    for (const KSLogInfo& entry : following)
        append(entry.time(), entry.message());
    writeFileWhole(file, report, calls, ownNames);
}

} // namespace ks
