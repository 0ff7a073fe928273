#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/vb/Variant.h"

namespace vb {
class Collection;
}

namespace addin {

// The add-in's public class, what the host console and the sibling add-ins
// call. The host context it receives lives in the process's shared state,
// not in the object, so every clsMain of the process sees the same values.
// No member raises to its caller: a failing statement is skipped.
class clsMain : public vb::Object {
public:
    std::string Identify();
    std::shared_ptr<vb::Collection> Author();
    std::string coLogPic();
    [[noreturn]] void Drop();
    std::shared_ptr<vb::Collection> Register();
    void M_Execute();
    void R_PATH(const std::shared_ptr<vb::Collection>& paths);
    void R_USER(const std::shared_ptr<vb::Collection>& user);
    void R_FLAG(const std::shared_ptr<vb::Collection>& flags);
    std::string CLOC();
    std::string DLOC();
    std::string ELOC();
    std::int16_t RRP();
    std::string Cert();
    std::string CertDet();
    std::string Ping();
    void M_ExecAlert(const std::string& strOX);
    std::uint8_t eView(const std::string& strCompanyID, const std::string& strCompanyName);
    std::uint8_t iView(const std::string& strEQID);
    void SetOverride(const std::string& strSitePath, const std::string& strKey);
};

// Makes the class creatable by its program identifier "KELDORAN.clsMain".
void register_clsMain();

}
