#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The rules of an Experience API 1.0.3 statement that a learning record store
// holds a client to. Each violation is one readable line that starts with
// where it is ("actor.account.homePage: ..."); none means the statement
// stands. A missing id is a violation unless `idOptional` (a store gives
// the statement one itself).
std::vector<std::string> XapiViolations(const nlohmann::json& statement, bool idOptional = false);

// The smallest statement that keeps the rules: its id, an account actor, the
// ADL verb of `verb` and the out-of-hospital Zoll training as its object.
nlohmann::json MinimalStatement(const std::string& id, const std::string& verb = "initialized");

// The forms the rules are made of, for tests that check a value on its own.
bool IsUuid(std::string_view s);          // 8-4-4-4-12 hex digits, either case
bool IsAbsoluteIri(std::string_view s);   // a scheme, ":" and more, no spaces
bool IsLanguageTag(std::string_view s);   // RFC 5646: "en-US", "it", "zh-Hant-TW", "x-klingon"
bool IsIsoDuration(std::string_view s);   // "PT4.25S", "P1DT2H", "P3W"
bool IsIsoTimestamp(std::string_view s);  // "2026-12-24T02:30:00.125Z", "...+01:00"

}  // namespace testsupport
