#pragma once

#include <nlohmann/json.hpp>

// Told by the new-address form that an address was saved, before it closes:
// {"vc": "DuzedudaZozaAddNewAddressViewController"}.
class DuzedudaZozaAddNewAddressViewControllerDelegate {
public:
    virtual ~DuzedudaZozaAddNewAddressViewControllerDelegate() = default;

    virtual void passInformationsToPreInterface(const nlohmann::json& informations) = 0;
};
