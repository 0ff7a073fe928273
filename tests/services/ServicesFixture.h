#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/PathResolver.h"
#include "platform/win/SiteSettings.h"

namespace services::testing {

// The site's codes as the tests know them.
inline constexpr const char* kAccessValue = "QZ7K2";
inline constexpr const char* kOverrideCode = "$482913";
inline constexpr const char* kCertAnswer = "R4T8W2M";
inline constexpr const char* kCertificateText = "Certificate No. 7731904";

// A fresh process: empty shared state, retry limit 0, the scripted driver,
// known site codes, and a program folder of its own in a temporary folder.
class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture()
    {
        reset_state();
        vb::retry_state() = vb::RetryState {};
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kHostAccessValue, kAccessValue);
        settings.set(win::SiteSettings::kOverrideCode, kOverrideCode);
        settings.set(win::SiteSettings::kCertAnswer, kCertAnswer);
        settings.set(win::SiteSettings::kCertificateText, kCertificateText);
        settings.set(win::SiteSettings::kDatabasePassword, "pw");
        settings.set(kIdentifyCodeKey, "KD01");
        set_site_settings(settings);

        root = std::filesystem::temp_directory_path()
            / ("keldor-addin-" + std::to_string(::getpid()) + "-" + std::to_string(++s_counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "program");
        m_previous_app_path = vb::app_path();
        vb::set_app_path(program());
    }

    ~ServicesFixture() override
    {
        vb::set_app_path(m_previous_app_path);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        forget_site_settings();
        vb::set_failure_report_sink(nullptr);
    }

    std::string program() const { return (root / "program").string(); }
    std::string folder(const std::string& name) const
    {
        std::filesystem::create_directories(root / name);
        return (root / name).string();
    }

    std::filesystem::path root;
    forms::ScopedScriptedDriver driver;

private:
    std::string m_previous_app_path;
    static inline int s_counter = 0;
};

}
