/*
 * Prints the active part of the object tree as indented text, depth first, one line an object.
 * DumpTree starts from the given root or from each engine root in order, and DumpObject recurses
 * from there.
 */
#include <ostream>

#include "app/driver/driver.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace aed::driver {
namespace {

// Keeps a label's line breaks from splitting its line: a newline becomes backslash and n, and
// quotes and backslashes get a backslash before them.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

void DumpObject(const eng::Object& o, int depth, std::ostream& out) {
  // Returning here drops the whole branch, children included.
  if (!o.activeInHierarchy() || o.IsPendingDestroy()) return;
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name();
  if (auto* b = o.GetComponent<eng::UiButton>())
    out << (b->IsInteractable() ? " [button]" : " [button, not interactable]");
  if (auto* t = o.GetComponent<eng::UiToggle>())
    out << " [toggle " << (t->isOn() ? "on" : "off") << (t->IsInteractable() ? "" : ", not interactable") << "]";
  if (auto* g = o.GetComponent<eng::UiGroup>(); g && g->alpha < 1) out << " [alpha " << g->alpha << "]";
  if (auto* l = o.GetComponent<eng::RichTextLabel>()) out << " \"" << Escaped(l->text) << "\"";
  out << "\n";
  for (size_t i = 0; i < o.ChildCount(); ++i) DumpObject(*o.Child(i), depth + 1, out);
}

}  // namespace

void DumpTree(const eng::Engine& engine, const eng::Object* root, std::ostream& out) {
  if (root) {
    // DumpObject prints nothing for an inactive root, so this line is then the whole dump.
    if (!root->activeInHierarchy()) out << root->name() << " (inactive)\n";
    DumpObject(*root, 0, out);
    return;
  }
  for (size_t i = 0; i < engine.RootCount(); ++i) DumpObject(*engine.Root(i), 0, out);
}

}  // namespace aed::driver
