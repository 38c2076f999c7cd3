// A stand-in for MixW's automation side in the panel's tests: registers an
// active object under "MixW2.Application", logs every macro it receives and
// shows a main window with the host's class prefix.
//
// Options: --log=PATH (macro log, one macro a line, "\n" ends each),
//   --mode=NAME (what "Mode" reports; default "CW"), --stall-mode-ms=N (the
//   "Mode" read answers after N ms), --fail-macros ("ExecuteMacros" logs the
//   macro, then fails), --class=NAME (main window class; default one that
//   begins with the host's prefix).
// A WM_COPYDATA with dwData kSetModeCopyData sets the mode; WM_CLOSE to the
// main window ends the host, which then revokes its object.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "standin_host_protocol.h"

namespace {

struct Options {
  std::string log_path;
  std::string mode = "CW";
  DWORD stall_mode_ms = 0;
  bool fail_macros = false;
  std::string window_class = standin::kDefaultWindowClass;
};

Options g_options;

std::string Narrow(BSTR text) {
  const int length = static_cast<int>(SysStringLen(text));
  if (length == 0) return std::string();
  const int size =
      WideCharToMultiByte(1251, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(size, '\0');
  WideCharToMultiByte(1251, 0, text, length, &narrow[0], size, nullptr,
                      nullptr);
  return narrow;
}

BSTR Widen(const std::string& text) {
  const int size = MultiByteToWideChar(1251, 0, text.data(),
                                       static_cast<int>(text.size()), nullptr,
                                       0);
  BSTR wide = SysAllocStringLen(nullptr, size);
  if (wide && size > 0) {
    MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()),
                        wide, size);
  }
  return wide;
}

void LogMacro(const std::string& macro) {
  if (g_options.log_path.empty()) return;
  // Opened and closed for every line, so a test reads whole lines at once.
  FILE* log = std::fopen(g_options.log_path.c_str(), "ab");
  if (!log) return;
  std::fwrite(macro.data(), 1, macro.size(), log);
  std::fputc('\n', log);
  std::fclose(log);
}

constexpr DISPID kExecuteMacrosId = 1;
constexpr DISPID kModeId = 2;

class HostObject : public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return InterlockedIncrement(&references_);
  }
  ULONG STDMETHODCALLTYPE Release() override {
    // Lives as long as the process: nothing to free.
    return InterlockedDecrement(&references_);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count,
                                          LCID, DISPID* ids) override {
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
      if (_wcsicmp(names[i], L"ExecuteMacros") == 0) {
        ids[i] = kExecuteMacrosId;
      } else if (_wcsicmp(names[i], L"Mode") == 0) {
        ids[i] = kModeId;
      } else {
        ids[i] = DISPID_UNKNOWN;
        result = DISP_E_UNKNOWNNAME;
      }
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags,
                                   DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    if (id == kExecuteMacrosId && (flags & DISPATCH_METHOD)) {
      if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      VARIANT text;
      VariantInit(&text);
      if (FAILED(VariantChangeType(&text, &params->rgvarg[0], 0, VT_BSTR))) {
        return DISP_E_TYPEMISMATCH;
      }
      LogMacro(Narrow(text.bstrVal));
      VariantClear(&text);
      return g_options.fail_macros ? E_FAIL : S_OK;
    }
    if (id == kModeId && (flags & DISPATCH_PROPERTYGET)) {
      if (params && params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
      if (g_options.stall_mode_ms) Sleep(g_options.stall_mode_ms);
      if (!result) return S_OK;
      VariantInit(result);
      result->vt = VT_BSTR;
      result->bstrVal = Widen(g_options.mode);
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  LONG references_ = 1;
};

bool StartsWith(const char* arg, const char* prefix, const char** rest) {
  const size_t length = std::strlen(prefix);
  if (std::strncmp(arg, prefix, length) != 0) return false;
  *rest = arg + length;
  return true;
}

void ParseOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* value = nullptr;
    if (StartsWith(argv[i], "--log=", &value)) {
      g_options.log_path = value;
    } else if (StartsWith(argv[i], "--mode=", &value)) {
      g_options.mode = value;
    } else if (StartsWith(argv[i], "--stall-mode-ms=", &value)) {
      g_options.stall_mode_ms = std::strtoul(value, nullptr, 10);
    } else if (std::strcmp(argv[i], "--fail-macros") == 0) {
      g_options.fail_macros = true;
    } else if (StartsWith(argv[i], "--class=", &value)) {
      g_options.window_class = value;
    }
  }
}

// The ProgID must resolve to our CLSID; Wine 8 reads it from HKCR only.
bool RegisterProgId() {
  HKEY key = nullptr;
  const std::string subkey = std::string(standin::kProgId) + "\\CLSID";
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, subkey.c_str(), 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG status = RegSetValueExA(
      key, nullptr, 0, REG_SZ,
      reinterpret_cast<const BYTE*>(standin::kClsidText),
      static_cast<DWORD>(std::strlen(standin::kClsidText) + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wparam,
                                LPARAM lparam) {
  switch (message) {
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      if (data->dwData != standin::kSetModeCopyData) return FALSE;
      g_options.mode.assign(static_cast<const char*>(data->lpData),
                            data->cbData);
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ParseOptions(__argc, __argv);
  if (FAILED(CoInitialize(nullptr))) return 2;
  if (!RegisterProgId()) return 3;

  CLSID clsid;
  wchar_t clsid_text[64];
  MultiByteToWideChar(CP_ACP, 0, standin::kClsidText, -1, clsid_text, 64);
  if (FAILED(CLSIDFromString(clsid_text, &clsid))) return 4;
  static HostObject host_object;
  DWORD cookie = 0;
  if (FAILED(RegisterActiveObject(&host_object, clsid, ACTIVEOBJECT_STRONG,
                                  &cookie))) {
    return 5;
  }

  // The window comes last: once a test sees it, the object is registered.
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = MainWindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = g_options.window_class.c_str();
  if (!RegisterClassA(&window_class)) return 6;
  HWND window = CreateWindowExA(
      0, g_options.window_class.c_str(), standin::kWindowTitle,
      WS_OVERLAPPEDWINDOW | WS_VISIBLE, standin::kWindowLeft,
      standin::kWindowTop, 320, 200, nullptr, nullptr, instance, nullptr);
  if (!window) return 7;

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  RevokeActiveObject(cookie, nullptr);
  CoDisconnectObject(&host_object, 0);
  CoUninitialize();
  return 0;
}
