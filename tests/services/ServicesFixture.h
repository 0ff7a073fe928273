/*
 * Gives each services test a known start and undoes the process-wide settings afterwards. The
 * members make the temporary site and the scripted driver before the constructor body runs; the
 * body then resets the shared state, sets the site codes and points the program path into the
 * site. A derived fixture's constructor runs after all this, so it can change the state further.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TemporarySite.h"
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
        // Shared state is cleared at the start of a test, not in the destructor, so nothing an
        // earlier test left counts.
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

        std::filesystem::create_directories(root / "program");
        // Read before it is replaced, as the destructor puts this path back.
        m_previous_app_path = vb::app_path();
        vb::set_app_path(program());
    }

    ~ServicesFixture() override
    {
        vb::set_app_path(m_previous_app_path);
        forget_site_settings();
        // Derived fixtures may install a sink; clearing it here keeps it from outliving their
        // test.
        vb::set_failure_report_sink(nullptr);
    }

    std::string program() const { return (root / "program").string(); }
    std::string folder(const std::string& name) const { return temp_site.folder(name); }

    test_support::TemporarySite temp_site { "keldor-services" };
    // Must stay declared after temp_site, because members are initialised in declaration order and
    // this one reads it.
    std::filesystem::path root = temp_site.root();
    forms::ScopedScriptedDriver driver;

private:
    std::string m_previous_app_path;
};

}
