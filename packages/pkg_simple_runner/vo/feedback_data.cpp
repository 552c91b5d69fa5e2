/*
 * Builds the feedback addressing data, either from given values or from the build's settings,
 * where the copy recipients come as one semicolon-separated list.
 */
#include "pkg_simple_runner/vo/feedback_data.h"

#include "build_settings.h"

#include <string_view>

namespace ks
{

FeedbackData::FeedbackData(std::string sender, std::string recipient, std::vector<std::string> ccRecipients)
    : m_sender(std::move(sender))
    , m_recipient(std::move(recipient))
    , m_ccRecipients(std::move(ccRecipients))
{ }

FeedbackData FeedbackData::builtIn()
{
    std::vector<std::string> cc;
    std::string_view list = build::kFeedbackCcRecipients;
    // Splits the list on ';' and skips empty pieces, so "a;;b;" yields "a" then "b".
    while (!list.empty()) {
        const auto end = list.find(';');
        const std::string_view address = list.substr(0, end);
        if (!address.empty())
            cc.emplace_back(address);
        // With no ';' left, the last piece has been taken and the loop ends.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return FeedbackData(build::kFeedbackSender, build::kFeedbackRecipient, std::move(cc));
}

} // namespace ks
