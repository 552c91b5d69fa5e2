#pragma once

#include <string>
#include <vector>

namespace ks
{

// Who the feedback and crash mails come from and go to; supplied by the application and provided
// in the window's provider tree.
class FeedbackData
{
public:
    FeedbackData(std::string sender, std::string recipient, std::vector<std::string> ccRecipients);

    // The build's addresses (the feedback sender, recipient and copy recipients it was configured
    // with).
    static FeedbackData builtIn();

    // The no-reply address the mails come from.
    const std::string& sender() const { return m_sender; }
    // The one main recipient.
    const std::string& recipient() const { return m_recipient; }
    const std::vector<std::string>& ccRecipients() const { return m_ccRecipients; }

    friend bool operator==(const FeedbackData&, const FeedbackData&) = default;

private:
    std::string m_sender;
    std::string m_recipient;
    std::vector<std::string> m_ccRecipients;
};

} // namespace ks
