/*
 * Downloads a body through the browser's fetch() in pieces. The constructor starts the request and
 * keeps an id; under it the script holds a record that the browser's callbacks fill between calls
 * from C++. Poll reads the record's flags, HeadersText its headers, and Take empties its queue of
 * chunks. The record lasts until Cancel, which the destructor also calls.
 */
#include "platform/web/web_http_stream.h"

#include <emscripten.h>

#include "platform/web/web_services_js.h"

// clang-format off
// Streams by id; each keeps its queued chunks until they are taken.
EM_JS(int, WebStreamStart, (const char* url, const char* headerLines), {
  var all = Module.aed360Streams || (Module.aed360Streams = {next: 1, byId: {}});
  var id = all.next++;
  var s = all.byId[id] = {chunks: [], offset: 0, answered: false, code: 0, headers: "", ended: false,
                          noAnswer: false, error: "", controller: null};
  var headers = new Headers();
  var lines = UTF8ToString(headerLines).split("\n");
  for (var i = 0; i + 1 < lines.length; i += 2) headers.append(lines[i], lines[i + 1]);
  var end = function(error, noAnswer) {
    // The first ending stands: a later call cannot replace its error.
    if (s.ended) return;
    s.ended = true;
    s.error = error;
    s.noAnswer = noAnswer;
  };
  try {
    s.controller = new AbortController();
    fetch(UTF8ToString(url), {headers: headers, signal: s.controller.signal, cache: "no-store", redirect: "follow"})
      .then(function(response) {
        s.code = response.status;
        var text = "";
        response.headers.forEach(function(value, name) { text += name + ": " + value + "\n"; });
        s.headers = text;
        s.answered = true;
        // An error page is never stored: its body is not read.
        if (!response.ok || !response.body) {
          // Ends with an empty error even for a 404, so the owner has to judge the code itself. An
          // answer without a body ends here too, as zero bytes.
          end("", false);
          if (response.body) response.body.cancel().catch(function() {});
          return;
        }
        var reader = response.body.getReader();
        var pump = function() {
          reader.read().then(function(part) {
            if (part.done) { end("", false); return; }
            // Chunks queue up whether or not Take is called; the next read starts at once.
            s.chunks.push(part.value);
            pump();
          }, function(e) { end("the body was cut (" + e + ")", false); });
        };
        pump();
      }, function(e) {
        end("no answer from the server (refused, unreachable, offline or not allowed by CORS: " + e + ")", true);
      });
  } catch (e) {
    end("the browser cannot send the request (" + e + ")", true);
  }
  return id;
});

// answered, ended and noAnswer as bits 1, 2 and 4; the code above them.
EM_JS(double, WebStreamPoll, (int id), {
  var s = Module.aed360Streams && Module.aed360Streams.byId[id];
  if (!s) return 2;
  return (s.answered ? 1 : 0) + (s.ended ? 2 : 0) + (s.noAnswer ? 4 : 0) + s.code * 8;
});

EM_JS(int, WebStreamText, (int id, int which), {
  var s = Module.aed360Streams && Module.aed360Streams.byId[id];
  var text = s ? (which === 0 ? s.headers : s.error) : "";
  Module.aed360Scratch = text;
  return lengthBytesUTF8(text);
});

EM_JS(int, WebStreamTake, (int id, char* into, int size), {
  var s = Module.aed360Streams && Module.aed360Streams.byId[id];
  var taken = 0;
  while (s && taken < size && s.chunks.length) {
    var chunk = s.chunks[0];
    // A 300,000-byte chunk taken with a size of 262,144 leaves the offset at 262,144; the next
    // call copies the other 37,856 bytes, drops the chunk and goes on with the one after it.
    var n = Math.min(size - taken, chunk.length - s.offset);
    HEAPU8.set(chunk.subarray(s.offset, s.offset + n), into + taken);
    taken += n;
    s.offset += n;
    if (s.offset === chunk.length) { s.chunks.shift(); s.offset = 0; }
  }
  return taken;
});

// Drops the record with whatever is still queued, and aborts the request only if it has not ended.
// An unknown id does nothing.
EM_JS(void, WebStreamCancel, (int id), {
  var s = Module.aed360Streams && Module.aed360Streams.byId[id];
  if (!s) return;
  delete Module.aed360Streams.byId[id];
  if (!s.ended && s.controller) try { s.controller.abort(); } catch (e) {}
});
// clang-format on

namespace plat::web {

WebStream::WebStream(const std::string& url, const eng::HttpHeaders& headers) {
  std::string lines;
  // Names and values travel as alternating lines, so neither may contain a line break: it would
  // shift every pair after it.
  for (const auto& [name, value] : headers.All()) lines += name + "\n" + value + "\n";
  id_ = WebStreamStart(url.c_str(), lines.c_str());
}

WebStream::~WebStream() { Cancel(); }

WebStream::Status WebStream::Poll() const {
  Status status;
  // An answered 200 still running arrives as 200 * 8 + 1 = 1601. After Cancel the id is unknown
  // and the result is 2: ended, code 0, no error.
  const auto bits = static_cast<long long>(WebStreamPoll(id_));
  status.answered = (bits & 1) != 0;
  status.ended = (bits & 2) != 0;
  status.noAnswer = (bits & 4) != 0;
  status.code = static_cast<long>(bits / 8);
  if (status.ended) status.error = TakeScratchText(WebStreamText(id_, 1)).value_or("");
  return status;
}

std::string WebStream::HeadersText() const { return TakeScratchText(WebStreamText(id_, 0)).value_or(""); }

size_t WebStream::Take(char* into, size_t size) {
  return static_cast<size_t>(WebStreamTake(id_, into, static_cast<int>(size)));
}

void WebStream::Cancel() {
  if (id_ == 0) return;
  WebStreamCancel(id_);
  // Ids start at 1, so 0 marks a cancelled stream and makes a second Cancel harmless.
  id_ = 0;
}

}  // namespace plat::web
