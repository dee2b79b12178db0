#pragma once
#include <memory>

#include "engine/asset_archive.h"
#include "engine/http.h"

namespace aed {

// The HTTP client and the archive opener the content client works with,
// installed by the composition root (tests install their own). The download
// manager polls the client once a frame.
void SetContentHttpClient(std::shared_ptr<eng::HttpClient> client);
void SetContentArchiveOpener(std::shared_ptr<eng::AssetArchiveOpener> opener);

// Never null: without an installed client every request fails at once with
// no response (code 0), so a build without a network back end reports
// downloads as failed instead of crashing.
eng::HttpClient& ContentHttp();
// Null when none is installed.
eng::AssetArchiveOpener* ContentArchiveOpener();

}  // namespace aed
