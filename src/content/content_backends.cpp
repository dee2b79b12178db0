/*
 * Keeps the installed HTTP client and archive opener in two function-local statics, which the
 * setters replace and the getters read. Without an installed client, requests go to a fallback
 * client whose requests have already failed when they are returned.
 */
#include "content/content_backends.h"

#include <utility>

namespace aed {
namespace {

class UnsentRequest : public eng::HttpRequest {
 public:
  UnsentRequest(eng::HttpMethod method, const std::string& url, const eng::HttpOptions& options)
      : eng::HttpRequest(method, url, options) {
    // Ended in the constructor, so a caller waiting for the request to be done need not rely on
    // Poll, which does nothing in the fallback client.
    Finish(eng::HttpState::Failed, "no HTTP client is installed", false);
  }

 protected:
  void StopTransfer() override {}
};

class NoHttpClient : public eng::HttpClient {
 public:
  std::shared_ptr<eng::HttpRequest> Send(eng::HttpMethod method, const std::string& url,
                                         const eng::HttpOptions& options) override {
    return std::make_shared<UnsentRequest>(method, url, options);
  }
  void Poll() override {}
  size_t ActiveCount() const override { return 0; }
};

// A function-local static is built on first use, so installing a client does not depend on
// initialisation order between source files.
std::shared_ptr<eng::HttpClient>& Client() {
  static std::shared_ptr<eng::HttpClient> client;
  return client;
}

std::shared_ptr<eng::AssetArchiveOpener>& Opener() {
  static std::shared_ptr<eng::AssetArchiveOpener> opener;
  return opener;
}

}  // namespace

void SetContentHttpClient(std::shared_ptr<eng::HttpClient> client) { Client() = std::move(client); }
void SetContentArchiveOpener(std::shared_ptr<eng::AssetArchiveOpener> opener) { Opener() = std::move(opener); }

eng::HttpClient& ContentHttp() {
  static NoHttpClient none;
  // The reference follows the client installed now; a later SetContentHttpClient may destroy that
  // client, so callers should not keep it.
  return Client() ? *Client() : none;
}

eng::AssetArchiveOpener* ContentArchiveOpener() { return Opener().get(); }

}  // namespace aed
