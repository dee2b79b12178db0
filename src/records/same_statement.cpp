/*
 * Decides whether the statement we sent and the one the store holds under its id say the same,
 * allowing for what a store may rewrite: letter case, number precision, implied types, the order
 * of a group. SameStatement checks the id and leaves the rest to SameCore, which hands each part
 * to its own comparison; SameObject comes back to SameCore for a sub-statement. Members without a
 * rule of their own go through SameOtherMembers, so an unfamiliar one still has to match.
 * RecordsSender drops a statement from the outbox when this returns true, so a rule made too loose
 * loses records.
 */
#include "records/same_statement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "records/utc_time.h"

namespace aed {
namespace {

using eng::Json;

// Null stands for a missing member. With either one null, comparing the pointers gives true only
// when both are missing; the other comparisons here use the same idiom.
bool SameIgnoringCase(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  if (!a->IsString() || !b->IsString()) return *a == *b;
  const std::string& x = a->AsString();
  const std::string& y = b->AsString();
  // The form of std::equal with both ends also compares the lengths. Unsigned char is needed
  // because std::tolower is undefined for negative values.
  return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                    [](unsigned char p, unsigned char q) { return std::tolower(p) == std::tolower(q); });
}

// Equal, a number to the single precision a store need keep.
bool SameJson(const Json& a, const Json& b) {
  // The tolerance grows with the larger value: at 90 it is 0.0000225, so 90.00002 still matches
  // and 90.00003 does not. Zero matches only zero, as any other number lies further from it than
  // its own tolerance.
  if (a.IsNumber() && b.IsNumber()) {
    const double x = a.AsNumber(), y = b.AsNumber();
    return x == y || std::fabs(x - y) <= 2.5e-7 * std::max(std::fabs(x), std::fabs(y));
  }
  if (a.type() != b.type()) return false;
  if (a.IsArray()) {
    if (a.Size() != b.Size()) return false;
    // Order counts in an array; only a group's members, in SameMembers, are matched in any order.
    for (size_t i = 0; i < a.Size(); ++i)
      if (!SameJson(a.Items()[i], b.Items()[i])) return false;
    return true;
  }
  if (!a.IsObject()) return a == b;
  // With equal counts, finding each key of a in b is enough: b has no room for a key of its own.
  // The order of the keys does not matter.
  if (a.Size() != b.Size()) return false;
  for (const auto& [key, value] : a.Members()) {
    const Json* theirs = b.Find(key);
    if (!theirs || !SameJson(value, *theirs)) return false;
  }
  return true;
}

bool SameMember(const Json& a, const Json& b, std::string_view key) {
  const Json* x = a.Find(key);
  const Json* y = b.Find(key);
  if (!x || !y) return x == y;
  return SameJson(*x, *y);
}

// Every member of both but `skipped` (and those compared apart) equal.
bool SameOtherMembers(const Json& a, const Json& b, std::initializer_list<std::string_view> skipped) {
  // The loop below walks only a's members, so this count is what catches one that only b has: with
  // "id" skipped, {id, x} against {id, x, y} is 1 against 2. A caller has to compare a skipped
  // member itself, or mean to ignore it.
  auto counted = [&](const Json& o) {
    return std::count_if(o.Members().begin(), o.Members().end(), [&](const Json::Member& m) {
      return std::find(skipped.begin(), skipped.end(), m.first) == skipped.end();
    });
  };
  if (counted(a) != counted(b)) return false;
  for (const auto& [key, value] : a.Members()) {
    if (std::find(skipped.begin(), skipped.end(), key) != skipped.end()) continue;
    const Json* theirs = b.Find(key);
    if (!theirs || !SameJson(value, *theirs)) return false;
  }
  return true;
}

// objectType, with the one a store may write out where it was left implicit.
bool SameType(const Json& a, const Json& b, std::string_view implicit) {
  const Json* x = a.Find("objectType");
  const Json* y = b.Find("objectType");
  // A type that is not a text gets no default: both sides must have it, and exactly equal.
  if ((x && !x->IsString()) || (y && !y->IsString())) return x && y && *x == *y;
  // With "Agent" implied, a missing type equals a written "Agent" but not a written "Group".
  return (x ? std::string_view(x->AsString()) : implicit) == (y ? std::string_view(y->AsString()) : implicit);
}

// "mailto:" and the domain have no case; the part before the @ has.
bool SameMbox(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  if (!a->IsString() || !b->IsString()) return *a == *b;
  const std::string& x = a->AsString();
  const std::string& y = b->AsString();
  // "mailto:Me@HOST" splits into "mailto", ":Me" and "@HOST", so it equals "MAILTO:Me@host" but
  // not "mailto:me@host". The last @ is taken, as a quoted part before it may hold another.
  const size_t colonX = x.find(':'), colonY = y.find(':');
  const size_t atX = x.rfind('@'), atY = y.rfind('@');
  // A text without this shape, or with its last @ before the first colon, has no parts to treat
  // apart and must match exactly.
  if (colonX == std::string::npos || colonY == std::string::npos || atX == std::string::npos ||
      atY == std::string::npos || atX < colonX || atY < colonY)
    return x == y;
  const Json schemeX(x.substr(0, colonX)), schemeY(y.substr(0, colonY));
  const Json domainX(x.substr(atX)), domainY(y.substr(atY));
  return SameIgnoringCase(&schemeX, &schemeY) && SameIgnoringCase(&domainX, &domainY) &&
         x.substr(colonX, atX - colonX) == y.substr(colonY, atY - colonY);
}

// Declared ahead because SameMembers and SameAgent call each other: a group is compared as an
// agent whose members are agents.
bool SameAgent(const Json& a, const Json& b);

// A group's members in any order.
bool SameMembers(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  if (!a->IsArray() || !b->IsArray() || a->Size() != b->Size()) return *a == *b;
  // Marks the members of b already matched, so that repeats count: for [A, A] against [A, B] the
  // second A finds its only equal taken, and the groups differ.
  std::vector<bool> used(b->Size(), false);
  for (const Json& member : a->Items()) {
    bool found = false;
    for (size_t i = 0; i < b->Size() && !found; ++i)
      if (!used[i] && SameAgent(member, b->Items()[i])) used[i] = found = true;
    if (!found) return false;
  }
  return true;
}

bool SameAgent(const Json& a, const Json& b) {
  if (!a.IsObject() || !b.IsObject()) return a == b;
  // The sha1sum is hexadecimal, where case means nothing. Whatever else identifies the agent, such
  // as an account, falls to SameOtherMembers and has to match in case too.
  return SameType(a, b, "Agent") && SameMbox(a.Find("mbox"), b.Find("mbox")) &&
         SameIgnoringCase(a.Find("mbox_sha1sum"), b.Find("mbox_sha1sum")) &&
         SameMembers(a.Find("member"), b.Find("member")) &&
         SameOtherMembers(a, b, {"objectType", "mbox", "mbox_sha1sum", "member"});
}

// An activity is its id: its definition is not part of the statement.
bool SameActivity(const Json& a, const Json& b) {
  if (!a.IsObject() || !b.IsObject()) return a == b;
  // The activity's id is not skipped, so SameOtherMembers compares it, case included.
  return SameType(a, b, "Activity") && SameOtherMembers(a, b, {"objectType", "definition"});
}

bool SameStatementRef(const Json& a, const Json& b) {
  return SameType(a, b, "StatementRef") && SameIgnoringCase(a.Find("id"), b.Find("id")) &&
         SameOtherMembers(a, b, {"objectType", "id"});
}

// One activity or a list of them, as 1.0 allowed either.
bool SameActivities(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  // A lone activity becomes a list of one, so X equals [X]. The lists are then compared in order.
  auto items = [](const Json& v) { return v.IsArray() ? v.Items() : std::vector<Json>{v}; };
  const std::vector<Json> x = items(*a), y = items(*b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (!SameActivity(x[i], y[i])) return false;
  return true;
}

bool SameContextActivities(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  if (!a->IsObject() || !b->IsObject()) return *a == *b;
  // Each kind may be missing on both sides but not on one.
  for (const char* kind : {"parent", "grouping", "category", "other"})
    if (!SameActivities(a->Find(kind), b->Find(kind))) return false;
  return SameOtherMembers(*a, *b, {"parent", "grouping", "category", "other"});
}

bool SameOptionalAgent(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  return SameAgent(*a, *b);
}

bool SameContext(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  if (!a->IsObject() || !b->IsObject()) return *a == *b;
  const Json* refA = a->Find("statement");
  const Json* refB = b->Find("statement");
  // Registration is a UUID and language a language tag, neither of which has case. The remaining
  // members, such as platform or revision, must match as SameJson sees them.
  return SameIgnoringCase(a->Find("registration"), b->Find("registration")) &&
         SameIgnoringCase(a->Find("language"), b->Find("language")) &&
         SameOptionalAgent(a->Find("instructor"), b->Find("instructor")) &&
         SameOptionalAgent(a->Find("team"), b->Find("team")) &&
         SameContextActivities(a->Find("contextActivities"), b->Find("contextActivities")) &&
         (refA && refB ? SameStatementRef(*refA, *refB) : refA == refB) &&
         SameOtherMembers(*a, *b, {"registration", "language", "instructor", "team", "contextActivities", "statement"});
}

bool SameVerb(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  if (!a->IsObject() || !b->IsObject()) return *a == *b;
  // The display is only wording for readers; the verb's id is left to be compared and carries the
  // meaning.
  return SameOtherMembers(*a, *b, {"display"});
}

// The same moment, to the millisecond a store must keep; when ours has none the store gave one.
bool SameTimestamp(const Json* ours, const Json* held) {
  // The two sides are not interchangeable here: a time missing from ours is accepted, one missing
  // from the store's is a difference. Callers must keep passing ours first, down through
  // SameObject and SameCore.
  if (!ours) return true;
  if (!held || !ours->IsString() || !held->IsString()) return held && *ours == *held;
  const std::optional<long long> x = UtcMilliseconds(ours->AsString());
  const std::optional<long long> y = UtcMilliseconds(held->AsString());
  // When either text cannot be read as a time, the two must be identical.
  return x && y ? *x == *y : ours->AsString() == held->AsString();
}

bool SameCore(const Json& ours, const Json& held);

bool SameObject(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  if (!a->IsObject() || !b->IsObject()) return *a == *b;
  const Json* type = a->Find("objectType");
  // Our side picks the comparison, a missing type meaning an activity. The held type is still
  // checked by SameType in each branch, so an agent never passes for an activity with the same
  // members.
  const std::string kind = type && type->IsString() ? type->AsString() : "Activity";
  if (kind == "Agent" || kind == "Group") return SameAgent(*a, *b);
  if (kind == "StatementRef") return SameStatementRef(*a, *b);
  // The type is checked here because SameCore skips objectType.
  if (kind == "SubStatement") return SameType(*a, *b, "") && SameCore(*a, *b);
  return SameActivity(*a, *b);
}

// What a statement and a sub-statement share.
bool SameCore(const Json& ours, const Json& held) {
  const Json* actorA = ours.Find("actor");
  const Json* actorB = held.Find("actor");
  // The result goes through SameJson, so a score the store rounded still matches. Stored,
  // authority, version and attachments are skipped without being compared anywhere: a difference
  // in them does not make it another statement. The id is skipped too, as SameStatement has
  // compared it.
  return SameOptionalAgent(actorA, actorB) && SameVerb(ours.Find("verb"), held.Find("verb")) &&
         SameObject(ours.Find("object"), held.Find("object")) && SameMember(ours, held, "result") &&
         SameContext(ours.Find("context"), held.Find("context")) &&
         SameTimestamp(ours.Find("timestamp"), held.Find("timestamp")) &&
         SameOtherMembers(ours, held,
                          {"id", "actor", "verb", "object", "result", "context", "timestamp", "objectType", "stored",
                           "authority", "version", "attachments"});
}

}  // namespace

bool SameStatement(const eng::Json& ours, const eng::Json& held) {
  if (!ours.IsObject() || !held.IsObject()) return false;
  // Case is ignored in the id, as in RecordsSender's SameId, because a store may change that of a
  // UUID.
  return SameIgnoringCase(ours.Find("id"), held.Find("id")) && SameCore(ours, held);
}

}  // namespace aed
