// The window's names and descriptions for screen readers, through the
// system's annotation service.
#include "Unit1.h"

// The annotation service's identifiers, defined here once.
#include <initguid.h>
#include <oleacc.h>

#include <array>

namespace kelvra::win32 {

ComApartment::ComApartment() noexcept
    : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}

ComApartment::~ComApartment() {
    if (SUCCEEDED(result)) {
        CoUninitialize();
    }
}

void TForm1::ConnectScreenReaders() {
    IAccPropServices* service = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, reinterpret_cast<void**>(&service)))) {
        names.reset(service);
        NameForScreenReaders(*names);
    }
}

void TForm1::NameForScreenReaders(IAccPropServices& service) const {
    // A screen reader names an edit control by the text before it, which
    // only the first field has: every field and Ok say what they are.
    for (std::size_t i = 0; i < form::Controls.size(); ++i) {
        const form::Control& designed = form::Controls[i];
        if (!designed.accessibleName.empty()) {
            const std::u16string name(designed.accessibleName);
            service.SetHwndPropStr(controls[i], OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME,
                                   Wide(name));
        }
        if (!designed.accessibleDescription.empty()) {
            const std::u16string description(designed.accessibleDescription);
            service.SetHwndPropStr(controls[i], OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                   Wide(description));
        }
    }
}

void TForm1::ForgetScreenReaderNames() noexcept {
    if (names == nullptr) {
        return;
    }
    const std::array properties{PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
    for (const HWND control : controls) {
        if (control != nullptr) {
            names->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, properties.data(),
                                  static_cast<int>(properties.size()));
        }
    }
    names.reset();
}

}  // namespace kelvra::win32
