/*
 * Reads facts about keys under HKEY_CURRENT_USER and makes such a key read-only. Both public
 * functions first strip the written root with CurrentUserPath, then open the key into a Key
 * object, which closes it on every way out, exceptions included. Check turns the error codes the
 * API returns into exceptions.
 */
#include "RegistryTools.h"

#include <windows.h>
// after windows.h, which it needs
#include <aclapi.h>

#include <stdexcept>

#include "Utf8.h"

namespace {

class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (h_) RegCloseKey(h_);
    }
    // For one open call per object: a second would overwrite the handle without closing the first.
    HKEY* Out() { return &h_; }
    HKEY get() const { return h_; }

private:
    HKEY h_ = nullptr;
};

std::wstring CurrentUserPath(const std::string& key) {
    const std::string prefix = "HKCU\\";
    // The prefix is compared with case: "HKCU\Software" becomes "Software", while "hkcu\Software"
    // throws.
    if (key.compare(0, prefix.size(), prefix) != 0) throw std::runtime_error("only HKCU\\ keys: " + key);
    return FromUtf8(key.substr(prefix.size()));
}

void Check(LONG rc, const char* what) {
    if (rc != ERROR_SUCCESS) throw std::runtime_error(std::string(what) + " failed: " + std::to_string(rc));
}

}  // namespace

KeyFacts ReadKeyFacts(const std::string& key) {
    Key k;
    KeyFacts facts;
    const LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, CurrentUserPath(key).c_str(), 0, KEY_READ, k.Out());
    // A missing key is an answer, not an error: exists stays false and the counts 0. Other
    // failures, such as denied access, throw.
    if (rc == ERROR_FILE_NOT_FOUND) return facts;
    Check(rc, "RegOpenKeyEx");
    DWORD subkeys = 0, values = 0;
    Check(RegQueryInfoKeyW(k.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                           nullptr, nullptr),
          "RegQueryInfoKey");
    facts.exists = true;
    facts.values = values;
    facts.subkeys = subkeys;
    return facts;
}

void DenyWrites(const std::string& key) {
    Key k;
    // Full access includes the right to replace the access list, which SetSecurityInfo needs on
    // this handle.
    Check(RegCreateKeyExW(HKEY_CURRENT_USER, CurrentUserPath(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          k.Out(), nullptr),
          "RegCreateKeyEx");

    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
        throw std::runtime_error("AllocateAndInitializeSid failed");
    // The list gets this one entry. It needs no deny entry, since a right that no entry grants is
    // refused.
    EXPLICIT_ACCESSW read{};
    read.grfAccessPermissions = KEY_READ;
    read.grfAccessMode = SET_ACCESS;
    read.grfInheritance = NO_INHERITANCE;
    read.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    read.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    read.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
    PACL acl = nullptr;
    const DWORD made = SetEntriesInAclW(1, &read, nullptr, &acl);
    if (made != ERROR_SUCCESS) {
        // Check throws here, so the SID must be freed first. The success path below likewise frees
        // both allocations before its Check.
        FreeSid(everyone);
        Check(static_cast<LONG>(made), "SetEntriesInAcl");
    }
    // Protected: nothing inherited from the parent can add rights back.
    const DWORD set =
        SetSecurityInfo(k.get(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                        nullptr, nullptr, acl, nullptr);
    LocalFree(acl);
    FreeSid(everyone);
    Check(static_cast<LONG>(set), "SetSecurityInfo");
}
