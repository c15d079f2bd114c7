#pragma once

#include <any>
#include <string>
#include <utility>

// Marks a field that the scene editor shows only while another field equals a value. Nothing
// reads it at run time.
class ConditionalFieldAttribute {
public:
    explicit ConditionalFieldAttribute(std::string propertyToCheck, std::any compareValue = {})
        : _propertyToCheck(std::move(propertyToCheck)), _compareValue(std::move(compareValue)) {}

    const std::string& PropertyToCheck() const { return _propertyToCheck; }
    const std::any& CompareValue() const { return _compareValue; }

private:
    std::string _propertyToCheck;
    std::any _compareValue;
};
