// Late-bound calls into the running host through IDispatch.
#include "host_automation.h"

#include <oleauto.h>

#include "panel_rules.h"

namespace modepad {
namespace {

constexpr UINT kHostCodePage = 1251;

// The first call counts the terminating NUL because the length is -1. For "CW" the size is 3, and
// resize(size - 1) leaves 2 characters. A size of zero (failure) gives an empty text.
std::wstring Widen(const char* text) {
  const int size = MultiByteToWideChar(kHostCodePage, 0, text, -1, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(kHostCodePage, 0, text, -1, &wide[0], size);
  wide.resize(size - 1);
  return wide;
}

// The length is explicit, so no terminator is counted and no trim is needed.
std::string Narrow(const wchar_t* text, int length) {
  if (length <= 0) return std::string();
  const int size = WideCharToMultiByte(kHostCodePage, 0, text, length, nullptr,
                                       0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string narrow(size, '\0');
  WideCharToMultiByte(kHostCodePage, 0, text, length, &narrow[0], size,
                      nullptr, nullptr);
  return narrow;
}

}  // namespace

bool HostAutomation::Bind() {
  const std::wstring prog_id = Widen(kHostProgId);
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(prog_id.c_str(), &clsid))) return false;
  IUnknown* unknown = nullptr;
  // GetActiveObject only finds an instance the host registered; it never starts one.
  if (FAILED(GetActiveObject(clsid, nullptr, &unknown)) || !unknown) {
    return false;
  }
  IDispatch* dispatch = nullptr;
  const HRESULT hr = unknown->QueryInterface(
      IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  // Only the IDispatch reference is kept, so the IUnknown reference from GetActiveObject is given
  // back at once.
  unknown->Release();
  if (FAILED(hr) || !dispatch) return false;
  // The new reference is taken before the old one goes, so a host object
  // that is one and the same is never released to zero in between.
  IDispatch* previous = dispatch_;
  dispatch_ = dispatch;
  if (previous) previous->Release();
  return true;
}

void HostAutomation::Release() {
  IDispatch* previous = dispatch_;
  dispatch_ = nullptr;
  if (previous) previous->Release();
}

HRESULT HostAutomation::InvokeByName(const wchar_t* name, WORD flags,
                                     VARIANT* args, UINT arg_count,
                                     VARIANT* result) {
  // E_POINTER tells the caller the host was never bound or has been released.
  if (!dispatch_) return E_POINTER;
  // Held for the call's length: the reference member may be replaced by
  // whatever runs while the call waits for the host.
  IDispatch* dispatch = dispatch_;
  dispatch->AddRef();
  LPOLESTR member = const_cast<LPOLESTR>(name);
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, &member, 1,
                                       LOCALE_USER_DEFAULT, &id);
  if (SUCCEEDED(hr)) {
    // No named arguments. For a property read, `args` is null with a count of 0.
    DISPPARAMS params = {args, nullptr, arg_count, 0};
    EXCEPINFO exception = {};
    UINT bad_arg = 0;
    hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                          result, &exception, &bad_arg);
    // On DISP_E_EXCEPTION the host fills these strings and the caller owns them. They are freed
    // and dropped; only the HRESULT reaches the caller.
    if (exception.bstrSource) SysFreeString(exception.bstrSource);
    if (exception.bstrDescription) SysFreeString(exception.bstrDescription);
    if (exception.bstrHelpFile) SysFreeString(exception.bstrHelpFile);
  }
  dispatch->Release();
  return hr;
}

HRESULT HostAutomation::ExecuteMacros(const char* macro) {
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_BSTR;
  arg.bstrVal = SysAllocString(Widen(macro).c_str());
  // SysAllocString returns null when it cannot allocate.
  if (!arg.bstrVal) return E_OUTOFMEMORY;
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr =
      InvokeByName(L"ExecuteMacros", DISPATCH_METHOD, &arg, 1, &result);
  VariantClear(&result);
  // Frees the BSTR that `arg` owns.
  VariantClear(&arg);
  return hr;
}

HRESULT HostAutomation::ReadMode(std::string* mode) {
  VARIANT result;
  VariantInit(&result);
  HRESULT hr =
      InvokeByName(L"Mode", DISPATCH_PROPERTYGET, nullptr, 0, &result);
  if (SUCCEEDED(hr) && result.vt != VT_BSTR) {
    // Converts a non-string result, such as a number, in place.
    hr = VariantChangeType(&result, &result, 0, VT_BSTR);
  }
  if (SUCCEEDED(hr)) {
    *mode = Narrow(result.bstrVal,
                   static_cast<int>(SysStringLen(result.bstrVal)));
  }
  VariantClear(&result);
  return hr;
}

}  // namespace modepad
