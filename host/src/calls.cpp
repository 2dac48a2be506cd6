#include "calls.h"

namespace kelvo {
namespace {

using nlohmann::json;

// JSON for embedding in a script: ASCII only, so U+2028 and friends cannot break the source.
std::string scriptJson(const json& v) {
    // The replace handler puts U+FFFD where text is not valid UTF-8; the default handler would
    // throw instead.
    return v.dump(-1, ' ', true, json::error_handler_t::replace);
}

}  // namespace

DecodedCall decodeCall(std::string_view message, std::span<const Signature> functions) {
    json msg = json::parse(message, nullptr, false);
    if (msg.is_discarded()) return Unanswerable{"not JSON"};
    if (!msg.is_object()) return Unanswerable{"not an object"};
    auto idIt = msg.find("id");
    if (idIt == msg.end() || !idIt->is_number_unsigned() || idIt->get<std::uint64_t>() == 0)
        return Unanswerable{"no call id"};
    const auto id = idIt->get<std::uint64_t>();

    auto nameIt = msg.find("name");
    if (nameIt == msg.end() || !nameIt->is_string()) return CallError{id, "missing function name"};
    const auto name = nameIt->get<std::string>();
    std::size_t fn = 0;
    while (fn < functions.size() && functions[fn].name != name) ++fn;
    if (fn == functions.size()) return CallError{id, "unknown host function " + name};
    const Signature* sig = &functions[fn];

    auto argsIt = msg.find("args");
    if (argsIt == msg.end() || !argsIt->is_array())
        return CallError{id, name + ": missing arguments"};
    const size_t want = sig->strings;
    if (argsIt->size() != want) {
        return CallError{id, name + ": expected " + std::to_string(want) +
                                 (want == 1 ? " argument" : " arguments") + ", got " +
                                 std::to_string(argsIt->size())};
    }
    std::vector<std::string> args;
    for (size_t i = 0; i < want; ++i) {
        const auto& arg = (*argsIt)[i];
        if (!arg.is_string())
            return CallError{id,
                             name + ": argument " + std::to_string(i + 1) + " must be a string"};
        args.push_back(arg.get<std::string>());
    }
    return Call{id, fn, std::move(args)};
}

// Id 7 with null gives settle(7,true,null), behind a guard that makes the script do nothing in a
// document without __kelvoHost.
std::string resolveScript(std::uint64_t id, const json& value) {
    return "window.__kelvoHost&&window.__kelvoHost.settle(" + std::to_string(id) + ",true," +
           scriptJson(value) + ");";
}

std::string rejectScript(std::uint64_t id, std::string_view error) {
    return "window.__kelvoHost&&window.__kelvoHost.settle(" + std::to_string(id) + ",false," +
           scriptJson(json(std::string(error))) + ");";
}

std::string hostFunctionsScript(std::span<const Signature> functions) {
    // The channel is captured at document start, so a page script that replaces window.webkit
    // or window.chrome later cannot redirect the calls. WebKitGTK offers a named message
    // handler; WebView2 offers one message port to the host.
    std::vector<std::string> list;
    for (const auto& f : functions) list.emplace_back(f.name);
    const std::string names = scriptJson(json(list));
    return R"JS((() => {
  const channel = (window.webkit && window.webkit.messageHandlers &&
    window.webkit.messageHandlers[)JS" +
           scriptJson(json(kCallChannel)) + R"JS(]) ||
    (window.chrome && window.chrome.webview);
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const pending = new Map();
  let nextId = 1;
  const settle = (id, ok, value) => {
    const p = pending.get(id);
    if (!p) return;
    pending.delete(id);
    if (ok) p.resolve(value); else p.reject(value);
  };
  Object.defineProperty(window, '__kelvoHost', { value: Object.freeze({ settle }) });
  // A string with a lone surrogate half has no UTF-8 form. Checked by hand: the views of
  // older systems (runtime 109 on Windows 7 and 8) have no String.prototype.isWellFormed.
  const wellFormed = (s) => {
    for (let i = 0; i < s.length; i++) {
      const c = s.charCodeAt(i);
      if (c < 0xd800 || c > 0xdfff) continue;
      const next = s.charCodeAt(i + 1);
      if (c > 0xdbff || !(next >= 0xdc00 && next <= 0xdfff)) return false;
      i++;
    }
    return true;
  };
  for (const name of )JS" +
           names + R"JS() {
    const fn = (...args) => new Promise((resolve, reject) => {
      const id = nextId++;
      let message;
      try {
        // The host could not read such a call at all, so it is refused here instead of
        // leaving the promise pending forever.
        if (args.some((a) => typeof a === 'string' && !wellFormed(a))) {
          throw new TypeError('a string argument is not well-formed Unicode');
        }
        message = JSON.stringify({ id, name, args });
      } catch (e) {
        setTimeout(() => reject(name + ': arguments cannot be sent: ' + e.message), 0);
        return;
      }
      pending.set(id, { resolve, reject });
      post(message);
    });
    Object.defineProperty(window, name, { value: fn, enumerable: true });
  }
})();
)JS";
}

}  // namespace kelvo
