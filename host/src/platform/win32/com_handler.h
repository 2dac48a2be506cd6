#pragma once

// Completion and event handlers for WebView2: each is a COM object with one Invoke method. One
// small class serves them all, with the work done by a std::function.

#include <unknwn.h>
#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <utility>

namespace kelvo::win32 {

template <typename T>
using ComPtr = Microsoft::WRL::ComPtr<T>;

// A handler object implementing interface I, whose Invoke takes Args. Reference counted as COM
// requires: the object frees itself when the last reference goes. It is made with no reference
// and handed straight to a ComPtr, whose constructor adds the one the caller holds; ComPtr's
// Attach would not do, as it adds a reference with mingw-w64 and takes over one with MSVC.
template <typename I, typename... Args>
class ComHandler final : public I {
  public:
    using Fn = std::function<HRESULT(Args...)>;

    static ComPtr<I> make(const IID& iid, Fn fn) {
        return ComPtr<I>(static_cast<I*>(new ComHandler(iid, std::move(fn))));
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
            *out = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;  // COM's rule: the object ends with its last reference
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
        return fn_ ? fn_(args...) : S_OK;
    }

  private:
    ComHandler(const IID& iid, Fn fn) : iid_(iid), fn_(std::move(fn)) {}
    ~ComHandler() = default;

    const IID iid_;
    Fn fn_;
    std::atomic<ULONG> refs_{0};
};

}  // namespace kelvo::win32
