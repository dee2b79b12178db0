/*
 * Checks an xAPI statement held as JSON and gathers a message for each breach it finds instead of
 * stopping at the first. XapiViolations starts a Checker at the root, and its methods descend
 * through the nested objects, handing down a dotted path such as actor.account.homePage that says
 * where a message belongs. The messages go into one shared vector in the order of the walk, and an
 * empty vector means nothing was found. String formats are judged by small predicates, mostly
 * regular expressions, that know nothing of the walk.
 */
#include "support/xapi_rules.h"

#include <array>
#include <initializer_list>
#include <regex>

namespace testsupport {

using nlohmann::json;

namespace {

// regex_match succeeds only when the whole string fits, so the patterns need no anchors at their
// ends.
bool Matches(std::string_view s, const std::regex& pattern) { return std::regex_match(s.begin(), s.end(), pattern); }

// Exactly one @ with something on both sides and no white space: "mailto:a@b" passes, "mailto:a"
// and "a@b" do not.
bool IsMbox(std::string_view s) {
  static const std::regex pattern(R"(mailto:[^@\s]+@[^@\s]+)");
  return Matches(s, pattern);
}

bool IsSha1(std::string_view s) {
  static const std::regex pattern("[0-9a-f]{40}", std::regex::icase);
  return Matches(s, pattern);
}

// `month` must be 1 to 12, since it indexes the table; IsIsoTimestamp tests that first. The
// century rule makes 2000 a leap year and 1900 not.
int DaysIn(int year, int month) {
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[static_cast<size_t>(month - 1)];
}

// The walk over one statement: each check names where it is and adds what it
// finds wrong.
class Checker {
 public:
  // Only a reference is kept, so `out` must outlive the Checker.
  explicit Checker(std::vector<std::string>& out) : out_(out) {}

  // `sub` marks a statement that is the object of another one: objectType is then allowed, while
  // id, stored, authority and version are reported as unknown. `idOptional` is read only when
  // `sub` is false, and an id that is present is checked either way.
  void Statement(const json& s, const std::string& at, bool sub, bool idOptional) {
    if (!Object(s, at)) return;
    if (sub) {
      Known(s, at, {"objectType", "actor", "verb", "object", "result", "context", "timestamp", "attachments"});
    } else {
      Known(s, at,
            {"id", "actor", "verb", "object", "result", "context", "timestamp", "stored", "authority", "version",
             "attachments"});
      if (s.contains("id"))
        Uuid(s["id"], Join(at, "id"));
      else if (!idOptional)
        Add(Join(at, "id"), "missing");
    }
    if (Required(s, at, "actor")) Actor(s["actor"], Join(at, "actor"));
    if (Required(s, at, "verb")) Verb(s["verb"], Join(at, "verb"));
    // Context needs to know whether the object is an Activity, so the object is checked before it.
    // A missing object counts as no Activity.
    bool activity = false;
    if (Required(s, at, "object")) activity = StatementObject(s["object"], Join(at, "object"), sub);
    if (s.contains("result")) Result(s["result"], Join(at, "result"));
    if (s.contains("context")) Context(s["context"], Join(at, "context"), activity);
    if (s.contains("timestamp")) Timestamp(s["timestamp"], Join(at, "timestamp"));
    if (s.contains("stored")) Timestamp(s["stored"], Join(at, "stored"));
    if (s.contains("authority")) Actor(s["authority"], Join(at, "authority"));
    if (s.contains("version")) Version(s["version"], Join(at, "version"));
    if (s.contains("attachments")) Attachments(s["attachments"], Join(at, "attachments"));
  }

 private:
  // The root has an empty path, so its members are named "actor" and not ".actor"; one level down
  // the result is "actor.mbox".
  static std::string Join(const std::string& at, const std::string& name) {
    return at.empty() ? name : at + "." + name;
  }
  static std::string Index(const std::string& at, size_t i) { return at + "[" + std::to_string(i) + "]"; }

  // An empty path would leave the message without a place, so the root is called "statement".
  void Add(const std::string& at, const std::string& what) {
    out_.push_back((at.empty() ? "statement" : at) + ": " + what);
  }

  // The guard at the top of the checks that look up members: on false the caller returns, because
  // the lookups by key that follow need an object.
  bool Object(const json& v, const std::string& at) {
    if (v.is_object()) return true;
    Add(at, "not a JSON object");
    return false;
  }

  // True also means that the caller may write v[name]: on a const json, operator[] requires the
  // key to exist. The same holds for the contains tests before optional members.
  bool Required(const json& v, const std::string& at, const char* name) {
    if (v.contains(name)) return true;
    Add(Join(at, name), "missing");
    return false;
  }

  // Reports each key outside `names` under its own path and goes on, so one stray property does
  // not hide other findings.
  void Known(const json& v, const std::string& at, std::initializer_list<const char*> names) {
    for (const auto& [key, value] : v.items()) {
      bool known = false;
      for (const char* n : names) known = known || key == n;
      if (!known) Add(Join(at, key), "not a property of this object");
    }
  }

  // The object's objectType, or `fallback` when it has none.
  std::string TypeOf(const json& v, const std::string& at, const char* fallback) {
    if (!v.contains("objectType")) return fallback;
    if (v["objectType"].is_string()) return v["objectType"].get<std::string>();
    // After the report the walk goes on as if the property were absent, so the rest of the object
    // is still checked.
    Add(Join(at, "objectType"), "not a string");
    return fallback;
  }

  // The pointer leads into the json value itself and is good only while that value lives. Null
  // means the wrong type has been reported already, which is why callers test `s &&` before
  // judging the format: a number as id gives "not a string" and no second message about UUIDs.
  const std::string* Text(const json& v, const std::string& at) {
    if (v.is_string()) return v.get_ptr<const std::string*>();
    Add(at, "not a string");
    return nullptr;
  }

  void Boolean(const json& v, const std::string& at) {
    if (!v.is_boolean()) Add(at, "not true or false");
  }

  void Uuid(const json& v, const std::string& at) {
    if (const std::string* s = Text(v, at); s && !IsUuid(*s)) Add(at, "\"" + *s + "\" is not a UUID");
  }

  void Iri(const json& v, const std::string& at) {
    if (const std::string* s = Text(v, at); s && !IsAbsoluteIri(*s)) Add(at, "\"" + *s + "\" is not an absolute IRI");
  }

  void Timestamp(const json& v, const std::string& at) {
    if (const std::string* s = Text(v, at); s && !IsIsoTimestamp(*s))
      Add(at, "\"" + *s + "\" is not an ISO 8601 date and time with its zone");
  }

  void Version(const json& v, const std::string& at) {
    // "1.0" and "1.0.3" fit; "1.1" and "1.0." do not.
    static const std::regex pattern(R"(1\.0(\.\d+)?)");
    if (const std::string* s = Text(v, at); s && !Matches(*s, pattern)) Add(at, "\"" + *s + "\" is not a 1.0 version");
  }

  // Keys and values are judged separately, so one entry can give two messages. An empty map
  // passes.
  void LanguageMap(const json& v, const std::string& at) {
    if (!Object(v, at)) return;
    for (const auto& [key, value] : v.items()) {
      if (!IsLanguageTag(key)) Add(at, "\"" + key + "\" is not a language tag");
      if (!value.is_string()) Add(Join(at, key), "not a string");
    }
  }

  void Extensions(const json& v, const std::string& at) {
    if (!Object(v, at)) return;
    // Only the keys are bound by a rule; a value may be any JSON.
    for (const auto& [key, value] : v.items())
      if (!IsAbsoluteIri(key)) Add(at, "key \"" + key + "\" is not an absolute IRI");
  }

  // An Agent or a Group, as actor, authority or instructor.
  void Actor(const json& v, const std::string& at) {
    if (!Object(v, at)) return;
    // Without an objectType the value is taken for an Agent, so a Group has to name itself. Any
    // other type ends the check here, since neither set of properties would apply to it.
    const std::string type = TypeOf(v, at, "Agent");
    if (type == "Group") return Group(v, at);
    if (type != "Agent") return Add(Join(at, "objectType"), "\"" + type + "\" is neither \"Agent\" nor \"Group\"");
    Agent(v, at);
  }

  // Group calls this directly for its members, without going through Actor, so the object and type
  // tests are made here as well. They are what reports a Group nested as a member.
  void Agent(const json& v, const std::string& at) {
    if (!Object(v, at)) return;
    Known(v, at, {"objectType", "name", "mbox", "mbox_sha1sum", "openid", "account"});
    if (TypeOf(v, at, "Agent") != "Agent") Add(Join(at, "objectType"), "not \"Agent\"");
    // Both too few and too many are wrong: a name alone gives 0, an mbox beside an account gives
    // 2.
    const int ifis = Identifiers(v, at);
    if (ifis != 1)
      Add(at,
          "an Agent has exactly one identifier (mbox, mbox_sha1sum, openid or account), not " + std::to_string(ifis));
  }

  // Reached through Actor, which has made sure that `v` is an object. A Group with an identifier
  // may leave out its members; without one, "member" must be there, though an empty array
  // satisfies that.
  void Group(const json& v, const std::string& at) {
    Known(v, at, {"objectType", "name", "member", "mbox", "mbox_sha1sum", "openid", "account"});
    if (TypeOf(v, at, "") != "Group") Add(Join(at, "objectType"), "a Group says \"Group\"");
    const int ifis = Identifiers(v, at);
    if (ifis > 1) Add(at, "a Group has at most one identifier, not " + std::to_string(ifis));
    if (ifis == 0 && !v.contains("member")) Add(Join(at, "member"), "an anonymous Group lists its members");
    if (!v.contains("member")) return;
    const json& members = v["member"];
    if (!members.is_array()) return Add(Join(at, "member"), "not an array");
    for (size_t i = 0; i < members.size(); ++i) Agent(members[i], Index(Join(at, "member"), i));
  }

  // How many inverse functional identifiers an Agent or Group has, each checked.
  int Identifiers(const json& v, const std::string& at) {
    // Presence is counted, not validity: a malformed mbox is reported for its form but still
    // counts as 1, so the caller does not also complain that the identifier is missing.
    int n = 0;
    if (v.contains("mbox")) {
      ++n;
      if (const std::string* s = Text(v["mbox"], Join(at, "mbox")); s && !IsMbox(*s))
        Add(Join(at, "mbox"), "\"" + *s + "\" is not \"mailto:\" and an address");
    }
    if (v.contains("mbox_sha1sum")) {
      ++n;
      if (const std::string* s = Text(v["mbox_sha1sum"], Join(at, "mbox_sha1sum")); s && !IsSha1(*s))
        Add(Join(at, "mbox_sha1sum"), "not 40 hex digits");
    }
    if (v.contains("openid")) {
      ++n;
      Iri(v["openid"], Join(at, "openid"));
    }
    if (v.contains("account")) {
      ++n;
      Account(v["account"], Join(at, "account"));
    }
    // Not an identifier, so it does not count; it is checked here because Agent and Group both may
    // have it.
    if (v.contains("name")) Text(v["name"], Join(at, "name"));
    return n;
  }

  void Account(const json& v, const std::string& at) {
    if (!Object(v, at)) return;
    Known(v, at, {"homePage", "name"});
    if (Required(v, at, "homePage")) Iri(v["homePage"], Join(at, "homePage"));
    if (Required(v, at, "name")) Text(v["name"], Join(at, "name"));
  }

  void Verb(const json& v, const std::string& at) {
    if (!Object(v, at)) return;
    Known(v, at, {"id", "display"});
    if (Required(v, at, "id")) Iri(v["id"], Join(at, "id"));
    if (v.contains("display")) LanguageMap(v["display"], Join(at, "display"));
  }

  // The statement's object; true when it is an Activity.
  bool StatementObject(const json& v, const std::string& at, bool sub) {
    if (!Object(v, at)) return false;
    // No objectType means an Activity. The answer follows the kind, not the outcome of the checks:
    // a malformed Activity still returns true, so Context does not add messages about revision and
    // platform.
    const std::string type = TypeOf(v, at, "Activity");
    if (type == "Activity") {
      Activity(v, at);
      return true;
    }
    if (type == "Agent" || type == "Group") {
      Actor(v, at);
    } else if (type == "StatementRef") {
      StatementRef(v, at);
    } else if (type == "SubStatement") {
      // Statement comes back here with `sub` true for a nested statement, so refusing at this
      // point limits the recursion to one level.
      if (sub)
        Add(at, "a SubStatement holds no SubStatement");
      else
        Statement(v, at, true, true);
    } else {
      Add(Join(at, "objectType"), "\"" + type + "\" is no kind of object");
    }
    return false;
  }

  void StatementRef(const json& v, const std::string& at) {
    if (!Object(v, at)) return;
    Known(v, at, {"objectType", "id"});
    // The context's "statement" arrives here without its type having been looked at, and the empty
    // fallback makes a missing objectType an error too.
    if (TypeOf(v, at, "") != "StatementRef") Add(Join(at, "objectType"), "not \"StatementRef\"");
    if (Required(v, at, "id")) Uuid(v["id"], Join(at, "id"));
  }

  void Activity(const json& v, const std::string& at) {
    if (!Object(v, at)) return;
    Known(v, at, {"objectType", "id", "definition"});
    if (Required(v, at, "id")) Iri(v["id"], Join(at, "id"));
    if (v.contains("definition")) Definition(v["definition"], Join(at, "definition"));
  }

  void Definition(const json& d, const std::string& at) {
    if (!Object(d, at)) return;
    Known(d, at,
          {"name", "description", "type", "moreInfo", "extensions", "interactionType", "correctResponsesPattern",
           "choices", "scale", "source", "target", "steps"});
    if (d.contains("name")) LanguageMap(d["name"], Join(at, "name"));
    if (d.contains("description")) LanguageMap(d["description"], Join(at, "description"));
    if (d.contains("type")) Iri(d["type"], Join(at, "type"));
    if (d.contains("moreInfo")) Iri(d["moreInfo"], Join(at, "moreInfo"));
    if (d.contains("extensions")) Extensions(d["extensions"], Join(at, "extensions"));
    // Called without an interactionType as well, so that interaction properties on a plain
    // activity are found.
    Interaction(d, at);
  }

  // The interaction properties: a type from the list, the component lists
  // that type has, the responses as strings.
  void Interaction(const json& d, const std::string& at) {
    static const std::array<std::pair<const char*, std::vector<std::string>>, 10> types{{
        {"true-false", {}},
        {"choice", {"choices"}},
        {"fill-in", {}},
        {"long-fill-in", {}},
        {"matching", {"source", "target"}},
        {"performance", {"steps"}},
        {"sequencing", {"choices"}},
        {"likert", {"scale"}},
        {"numeric", {}},
        {"other", {}},
    }};
    static const std::array<const char*, 5> lists{"choices", "scale", "source", "target", "steps"};
    // Stays null when there is no interactionType, and also when it is not a string or not in the
    // table.
    const std::vector<std::string>* allowed = nullptr;
    if (d.contains("interactionType")) {
      if (const std::string* type = Text(d["interactionType"], Join(at, "interactionType"))) {
        for (const auto& [name, its] : types)
          if (*type == name) allowed = &its;
        if (!allowed) Add(Join(at, "interactionType"), "\"" + *type + "\" is not an interaction type");
      }
    } else {
      // Each interaction property is reported by itself here. The loop over the lists below then
      // only looks at their contents, because `allowed` is null.
      for (const char* name : {"correctResponsesPattern", "choices", "scale", "source", "target", "steps"})
        if (d.contains(name)) Add(Join(at, name), "only an interaction (with an interactionType) has it");
    }
    if (d.contains("correctResponsesPattern")) {
      const json& p = d["correctResponsesPattern"];
      const std::string where = Join(at, "correctResponsesPattern");
      if (!p.is_array()) {
        Add(where, "not an array");
      } else {
        for (size_t i = 0; i < p.size(); ++i) Text(p[i], Index(where, i));
      }
    }
    for (const char* list : lists) {
      if (!d.contains(list)) continue;
      // Without a recognised type there is nothing to compare with, so the list counts as fitting.
      // With "likert", `allowed` holds only "scale", so "choices" is reported, and its components
      // are still checked after that. The message may read interactionType as a string because
      // `fits` can be false only when `allowed` was set from one.
      bool fits = allowed == nullptr;
      if (allowed)
        for (const std::string& a : *allowed) fits = fits || a == list;
      if (!fits) Add(Join(at, list), "not a list of a \"" + d["interactionType"].get<std::string>() + "\" interaction");
      Components(d[list], Join(at, list));
    }
  }

  void Components(const json& v, const std::string& at) {
    if (!v.is_array()) return Add(at, "not an array");
    // Fresh for each call, so ids must be unique within one list, while "source" and "target" of
    // the same interaction may share them.
    std::vector<std::string> ids;
    for (size_t i = 0; i < v.size(); ++i) {
      const std::string where = Index(at, i);
      if (!Object(v[i], where)) continue;
      Known(v[i], where, {"id", "description"});
      if (Required(v[i], where, "id"))
        if (const std::string* id = Text(v[i]["id"], Join(where, "id"))) {
          // Compared before the id is added, otherwise it would match itself.
          for (const std::string& seen : ids)
            if (seen == *id) Add(Join(where, "id"), "\"" + *id + "\" is there twice");
          ids.push_back(*id);
        }
      if (v[i].contains("description")) LanguageMap(v[i]["description"], Join(where, "description"));
    }
  }

  void Result(const json& r, const std::string& at) {
    if (!Object(r, at)) return;
    Known(r, at, {"score", "success", "completion", "response", "duration", "extensions"});
    if (r.contains("score")) Score(r["score"], Join(at, "score"));
    if (r.contains("success")) Boolean(r["success"], Join(at, "success"));
    if (r.contains("completion")) Boolean(r["completion"], Join(at, "completion"));
    if (r.contains("response")) Text(r["response"], Join(at, "response"));
    if (r.contains("duration"))
      if (const std::string* s = Text(r["duration"], Join(at, "duration")); s && !IsIsoDuration(*s))
        Add(Join(at, "duration"), "\"" + *s + "\" is not an ISO 8601 duration");
    if (r.contains("extensions")) Extensions(r["extensions"], Join(at, "extensions"));
  }

  void Score(const json& s, const std::string& at) {
    if (!Object(s, at)) return;
    Known(s, at, {"scaled", "raw", "min", "max"});
    // Null stands for both absent and not a number, the latter already reported. Each comparison
    // below tests its pointers first, so a score with only "raw" is held to no range.
    auto number = [&](const char* name) -> const json* {
      if (!s.contains(name)) return nullptr;
      if (s[name].is_number()) return &s[name];
      Add(Join(at, name), "not a number");
      return nullptr;
    };
    const json* scaled = number("scaled");
    const json* raw = number("raw");
    const json* min = number("min");
    const json* max = number("max");
    // The ends are included: -1 and 1 pass, 1.01 does not.
    if (scaled && (scaled->get<double>() < -1 || scaled->get<double>() > 1)) Add(Join(at, "scaled"), "outside -1 to 1");
    // Equal bounds are an error too, as with min 5 and max 5, whereas a raw score equal to either
    // bound passes. With min 0, max 100 and raw 120 only "above max" is reported.
    if (min && max && !(min->get<double>() < max->get<double>())) Add(at, "min is not below max");
    if (raw && min && raw->get<double>() < min->get<double>()) Add(Join(at, "raw"), "below min");
    if (raw && max && raw->get<double>() > max->get<double>()) Add(Join(at, "raw"), "above max");
  }

  void Context(const json& c, const std::string& at, bool objectIsActivity) {
    if (!Object(c, at)) return;
    Known(c, at,
          {"registration", "instructor", "team", "contextActivities", "revision", "platform", "language", "statement",
           "extensions"});
    if (c.contains("registration")) Uuid(c["registration"], Join(at, "registration"));
    if (c.contains("instructor")) Actor(c["instructor"], Join(at, "instructor"));
    if (c.contains("team")) {
      // Actor would accept an Agent, so the type is tested here first, and a missing objectType
      // fails as well. A value that is no object goes on to Actor, which reports that.
      if (c["team"].is_object() && TypeOf(c["team"], Join(at, "team"), "") != "Group")
        Add(Join(at, "team"), "not a Group");
      else
        Actor(c["team"], Join(at, "team"));
    }
    if (c.contains("contextActivities")) ContextActivities(c["contextActivities"], Join(at, "contextActivities"));
    for (const char* name : {"revision", "platform"}) {
      if (!c.contains(name)) continue;
      Text(c[name], Join(at, name));
      // Independent of the type check: a numeric revision in a statement about an Agent gives two
      // messages.
      if (!objectIsActivity) Add(Join(at, name), "only for a statement about an Activity");
    }
    if (c.contains("language"))
      if (const std::string* s = Text(c["language"], Join(at, "language")); s && !IsLanguageTag(*s))
        Add(Join(at, "language"), "\"" + *s + "\" is not a language tag");
    if (c.contains("statement")) StatementRef(c["statement"], Join(at, "statement"));
    if (c.contains("extensions")) Extensions(c["extensions"], Join(at, "extensions"));
  }

  void ContextActivities(const json& v, const std::string& at) {
    if (!Object(v, at)) return;
    Known(v, at, {"parent", "grouping", "category", "other"});
    for (const auto& [key, value] : v.items()) {
      const std::string where = Join(at, key);
      // Each key may hold a single Activity or an array of them; only array elements get an index
      // in their path. An empty array passes.
      if (value.is_object()) {
        ActivityOnly(value, where);
      } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) ActivityOnly(value[i], Index(where, i));
      } else {
        Add(where, "neither an Activity nor an array of them");
      }
    }
  }

  void ActivityOnly(const json& v, const std::string& at) {
    // A wrong type ends the check, so that an Agent is not also reported for each property an
    // Activity lacks. What is no object at all is left for Activity to report.
    if (v.is_object() && TypeOf(v, at, "Activity") != "Activity") return Add(at, "not an Activity");
    Activity(v, at);
  }

  void Attachments(const json& v, const std::string& at) {
    if (!v.is_array()) return Add(at, "not an array");
    for (size_t i = 0; i < v.size(); ++i) {
      const json& a = v[i];
      const std::string where = Index(at, i);
      if (!Object(a, where)) continue;
      Known(a, where, {"usageType", "display", "description", "contentType", "length", "sha2", "fileUrl"});
      if (Required(a, where, "usageType")) Iri(a["usageType"], Join(where, "usageType"));
      if (Required(a, where, "display")) LanguageMap(a["display"], Join(where, "display"));
      if (a.contains("description")) LanguageMap(a["description"], Join(where, "description"));
      if (Required(a, where, "contentType")) Text(a["contentType"], Join(where, "contentType"));
      // A number written as 1024.0 is parsed as floating point and fails, although its value is
      // whole.
      if (Required(a, where, "length") && !a["length"].is_number_integer())
        Add(Join(where, "length"), "not a whole number");
      if (Required(a, where, "sha2")) Text(a["sha2"], Join(where, "sha2"));
      if (a.contains("fileUrl")) Iri(a["fileUrl"], Join(where, "fileUrl"));
    }
  }

  std::vector<std::string>& out_;
};

}  // namespace

// Only the 8-4-4-4-12 grouping of hex digits in either case is tested; the version and variant
// digits may be anything.
bool IsUuid(std::string_view s) {
  static const std::regex pattern("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}", std::regex::icase);
  return Matches(s, pattern);
}

bool IsAbsoluteIri(std::string_view s) {
  static const std::regex scheme("([A-Za-z][A-Za-z0-9+.-]*):(.+)");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(s.begin(), s.end(), m, scheme)) return false;
  for (char c : s) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below 0x20.
    // Unsigned, bytes from 0x80 up pass, so IRIs with non-ASCII letters are accepted.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f || std::string_view("<>\"{}|\\^`").find(c) != std::string_view::npos) return false;
  }
  // A web address names its host.
  static const std::regex web("https?", std::regex::icase);
  static const std::regex authority("//[^/?#]+([/?#].*)?");
  // Either the scheme is not a web one, as in "urn:x", or the rest must start with // and a host,
  // which "http:/a" fails. Both groups match at least one character, so taking the address of
  // their first is valid.
  return !Matches(std::string_view(&*m[1].first, static_cast<size_t>(m[1].length())), web) ||
         Matches(std::string_view(&*m[2].first, static_cast<size_t>(m[2].length())), authority);
}

bool IsLanguageTag(std::string_view s) {
  // Tests the form, not whether the subtags are registered. "zh-Hant-TW" is read as language,
  // script and region; "en_US" fails on the underscore. The extension singleton leaves out x,
  // which starts the private part. The last two lines name whole tags that the general form would
  // refuse, such as "i-klingon" with its one-letter start.
  static const std::regex pattern(
      "(([a-z]{2,3}(-[a-z]{3}){0,3}|[a-z]{4}|[a-z]{5,8})"  // language, extended
      "(-[a-z]{4})?"                                       // script
      "(-([a-z]{2}|[0-9]{3}))?"                            // region
      "(-([a-z0-9]{5,8}|[0-9][a-z0-9]{3}))*"               // variants
      "(-[0-9a-wy-z](-[a-z0-9]{2,8})+)*"                   // extensions
      "(-x(-[a-z0-9]{1,8})+)?"                             // private use
      "|x(-[a-z0-9]{1,8})+"
      "|en-GB-oed|i-(ami|bnn|default|enochian|hak|klingon|lux|mingo|navajo|pwn|tao|tay|tsu)"
      "|sgn-(BE-FR|BE-NL|CH-DE))",
      std::regex::icase);
  return Matches(s, pattern);
}

bool IsIsoDuration(std::string_view s) {
  // The lookaheads refuse designators with nothing after them: "P" alone and "P1DT". Weeks stand
  // alone, so "P2W" passes and "P1M2W" does not, and only seconds take a fraction: "PT1.5S" but
  // not "PT1.5H".
  static const std::regex pattern(R"(P(?!$)(\d+Y)?(\d+M)?(\d+D)?(T(?=\d)(\d+H)?(\d+M)?(\d+(\.\d+)?S)?)?|P\d+W)");
  return Matches(s, pattern);
}

bool IsIsoTimestamp(std::string_view s) {
  // The pattern settles the shape and the numbers are ranged afterwards. Groups 1 to 5 are year to
  // minute, 7 the seconds, 10 the sign of the offset, 11 and 13 its hours and minutes. The zone is
  // required, the seconds are not.
  static const std::regex pattern(
      R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(:(\d{2})(\.\d+)?)?(Z|([+-])(\d{2})(:?(\d{2}))?))");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(s.begin(), s.end(), m, pattern)) return false;
  // An absent optional group reads as 0, which is within every range below. stoi gets at most four
  // digits, so it cannot overflow.
  auto n = [&](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
  const int year = n(1), month = n(2), day = n(3);
  // The month is tested first because DaysIn indexes with it. 2026-02-29 fails, as 2026 is no leap
  // year; 2024-02-29 passes.
  if (month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return false;
  if (n(4) > 23 || n(5) > 59 || n(7) > 60) return false;  // 60: a leap second
  // Group 10 is unmatched for "Z", which needs no range check. "+05:30" gives 5 and 30.
  if (m[10].matched) {
    if (n(11) > 23 || n(13) > 59) return false;
    // "-00:00" says the zone is unknown.
    if (m[10].str() == "-" && n(11) == 0 && n(13) == 0) return false;
  }
  return true;
}

// Begins with an empty path, which stands for the statement itself. With `idOptional` a missing id
// is no breach, but one that is present must still be a UUID.
std::vector<std::string> XapiViolations(const nlohmann::json& statement, bool idOptional) {
  std::vector<std::string> out;
  Checker(out).Statement(statement, "", false, idOptional);
  return out;
}

// Gives no violations as long as `id` is a UUID and `verb` keeps the IRI it is appended to valid,
// so a test can change one property and see only that breach. The json library reads a list of
// pairs that start with a string as an object, hence the double braces around a single entry.
json MinimalStatement(const std::string& id, const std::string& verb) {
  return {
      {"id", id},
      {"actor", {{"objectType", "Agent"}, {"account", {{"homePage", "http://aed360.example"}, {"name", "learner"}}}}},
      {"verb", {{"id", "http://adlnet.gov/expapi/verbs/" + verb}, {"display", {{"en-US", verb}}}}},
      {"object", {{"objectType", "Activity"}, {"id", "http://aed360.example/activities/ExtraOspedaliero/Zoll/en"}}},
      {"timestamp", "2026-12-24T02:30:00.000Z"}};
}

}  // namespace testsupport
