/*
 * Builds the positional argument list for the e-mail add-in, hands it over and reads the answer.
 * BuildMailRequest joins the caller's MailMessage with account, path and site values from the
 * shared state; SendMail passes the list on unchanged, and its result goes to MailWasSent and, for
 * a failure, to NotSentText.
 */
#include "alerts/MailRequest.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/ComObject.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowsServices.h"

namespace alerts {

std::string FolderArgument(const std::string& folder)
{
    // The empty test must come first, because back() on an empty string is undefined; an empty
    // folder therefore becomes a lone backslash.
    if (!folder.empty() && folder.back() == '\\')
        return folder;
    return folder + "\\";
}

std::vector<vb::Variant> BuildMailRequest(const MailMessage& m)
{
    const auto& s = services::state();
    // Values are known by their place, so the two blank strings hold positions 16 and 17 and keep
    // the subject at 18.
    std::vector<vb::Variant> request {
        services::HostAccessValue(),
        FolderArgument(s.paths.gMailPath),
        FolderArgument(s.paths.gLogPath),
        "KELDORAN",
        m.reference,
        s.account.gUserAccount,
        s.account.gUserName,
        s.account.gUserEMail,
        win::GetComputerNameText(),
        s.flags.gSiteName,
        "NORMAL",
        m.recipientName,
        m.recipientAddress,
        s.account.gUserEMail,
        s.account.gUserEMail,
        "",
        "",
        m.subject,
        m.body,
        vb::Variant::integer(m.bodyKind),
    };
    // An array that is present adds five entries even where its strings are empty: 20 + 5 = 25.
    if (m.attachments)
        for (const auto& path : *m.attachments)
            request.emplace_back(vb::path_for_other_program(path));
    return request;
}

bool MailWasSent(const vb::Variant& result) { return vb::Trim(vb::text_of(result)).empty(); }

vb::Variant SendMail(const std::vector<vb::Variant>& request)
{
    auto mail = com::create<com::MailAddIn>(com::kMailProgId);
    return mail->SendMail(request);
}

std::string NotSentText(const vb::Variant& result)
{
    return "E-Mail was not sent successfully.\r\n(" + vb::text_of(result) + ")";
}

}
