#pragma once
#include <string>
#include <string_view>

namespace aed {

// Base64 with the standard alphabet and "=" padding.
std::string Base64(std::string_view bytes);

// The value of an HTTP Basic Authorization header: "Basic " and the base64 of
// "user:password". It is as good as the password: never log or store it.
std::string BasicAuthorization(std::string_view user, std::string_view password);

}  // namespace aed
