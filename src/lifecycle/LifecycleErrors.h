#pragma once

#include "molvan/Error.h"

#include <memory>
#include <string>

namespace molvan {

// The error values the checkout lifecycle (and the code serving it) completes its steps with. Each one is a
// molvan::Error, so it can end a step list, ride on the `onError` event and reach the host's `onError`.
//
//   completion(SDKGeneralErrors::missingViewController().shared());
//   completion(SDKGeneralErrors::unknownError("Data missing").shared());

// General failures. Text form: the case name, and for a case with values the labelled values in
// parentheses, e.g. `unknownError(reason: "Data missing")`.
class SDKGeneralErrors final : public Error {
public:
    enum class Kind {
        unknownError,
        missingAsset,
        missingService,
        missingViewController,
        invalidClient,
        sharedValuesNotSet,
        localeUnchanged,
        userImageUrlUnavilable,
    };

    [[nodiscard]] static SDKGeneralErrors unknownError(std::string reason);
    // The same case and text form, with the failure that led to it (a dropped transfer behind "Data
    // missing"): the readable reason names that failure.
    [[nodiscard]] static SDKGeneralErrors unknownError(std::string reason, ErrorPtr cause);
    [[nodiscard]] static SDKGeneralErrors missingAsset(ErrorPtr error);
    [[nodiscard]] static SDKGeneralErrors missingService() { return SDKGeneralErrors(Kind::missingService); }
    [[nodiscard]] static SDKGeneralErrors missingViewController() { return SDKGeneralErrors(Kind::missingViewController); }
    [[nodiscard]] static SDKGeneralErrors invalidClient() { return SDKGeneralErrors(Kind::invalidClient); }
    [[nodiscard]] static SDKGeneralErrors sharedValuesNotSet() { return SDKGeneralErrors(Kind::sharedValuesNotSet); }
    [[nodiscard]] static SDKGeneralErrors localeUnchanged() { return SDKGeneralErrors(Kind::localeUnchanged); }
    [[nodiscard]] static SDKGeneralErrors userImageUrlUnavilable() { return SDKGeneralErrors(Kind::userImageUrlUnavilable); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The reason of `unknownError`; empty for the other cases.
    [[nodiscard]] const std::string& reason() const { return m_reason; }
    // The error carried by `missingAsset`, may be absent.
    [[nodiscard]] const ErrorPtr& assetError() const { return m_assetError; }
    // What led to an `unknownError`, may be absent.
    [[nodiscard]] const ErrorPtr& cause() const { return m_cause; }

    [[nodiscard]] std::string description() const override;
    // What a host reads in its onError: the text form, except where the host can do something about it
    // (a missing window to present over says what to set).
    [[nodiscard]] std::string localizedDescription() const override;
    [[nodiscard]] std::string domain() const override { return "SDKGeneralErrors"; }
    [[nodiscard]] std::optional<int> code() const override { return static_cast<int>(m_kind); }
    // The reason of `unknownError`, or what the case means in words.
    [[nodiscard]] std::string readableReason() const override;
    [[nodiscard]] ErrorPtr shared() const { return std::make_shared<const SDKGeneralErrors>(*this); }

private:
    explicit SDKGeneralErrors(Kind kind) : m_kind(kind) {}
    Kind m_kind;
    std::string m_reason;
    ErrorPtr m_assetError;
    ErrorPtr m_cause;
};

// Input/output failures inside the framework. Same text form as SDKGeneralErrors.
class SDKIOErrors final : public Error {
public:
    enum class Kind { unexpectedPayload, unknownError };

    [[nodiscard]] static SDKIOErrors unexpectedPayload(std::string reason) { return SDKIOErrors(Kind::unexpectedPayload, std::move(reason)); }
    [[nodiscard]] static SDKIOErrors unknownError(std::string reason) { return SDKIOErrors(Kind::unknownError, std::move(reason)); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const std::string& reason() const { return m_reason; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] std::string domain() const override { return "SDKIOErrors"; }
    [[nodiscard]] std::optional<int> code() const override { return static_cast<int>(m_kind); }
    [[nodiscard]] std::string readableReason() const override { return m_reason; }
    [[nodiscard]] ErrorPtr shared() const { return std::make_shared<const SDKIOErrors>(*this); }

private:
    SDKIOErrors(Kind kind, std::string reason) : m_kind(kind), m_reason(std::move(reason)) {}
    Kind m_kind;
    std::string m_reason;
};

// Step failures that end a checkout. Comparable by case; text form is the fixed description.
class SDKFatalStepErrors final : public Error {
public:
    enum class Kind { failedToFetchECToken, graphQLInboundFetchFailed, failedToExecuteRegisteredInboundCall };

    constexpr explicit SDKFatalStepErrors(Kind kind) : m_kind(kind) {}
    [[nodiscard]] static SDKFatalStepErrors failedToFetchECToken() { return SDKFatalStepErrors(Kind::failedToFetchECToken); }
    [[nodiscard]] static SDKFatalStepErrors graphQLInboundFetchFailed() { return SDKFatalStepErrors(Kind::graphQLInboundFetchFailed); }
    [[nodiscard]] static SDKFatalStepErrors failedToExecuteRegisteredInboundCall() { return SDKFatalStepErrors(Kind::failedToExecuteRegisteredInboundCall); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] std::string domain() const override { return "SDKFatalStepErrors"; }
    [[nodiscard]] std::optional<int> code() const override { return static_cast<int>(m_kind); }
    [[nodiscard]] ErrorPtr shared() const { return std::make_shared<const SDKFatalStepErrors>(*this); }
    bool operator==(const SDKFatalStepErrors& other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

// Marker for errors that, by their kind, need not end a checkout. Nothing tests for it: a non-fatal error
// still stops its step list like any other.
class NonFatalError : public Error {};

class SDKNonFatalStepErrors final : public NonFatalError {
public:
    enum class Kind { unexpectedMissingNetworkOp, localeUnchanged };

    constexpr explicit SDKNonFatalStepErrors(Kind kind) : m_kind(kind) {}
    [[nodiscard]] static SDKNonFatalStepErrors unexpectedMissingNetworkOp() { return SDKNonFatalStepErrors(Kind::unexpectedMissingNetworkOp); }
    [[nodiscard]] static SDKNonFatalStepErrors localeUnchanged() { return SDKNonFatalStepErrors(Kind::localeUnchanged); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] std::string domain() const override { return "SDKNonFatalStepErrors"; }
    [[nodiscard]] std::optional<int> code() const override { return static_cast<int>(m_kind); }
    [[nodiscard]] ErrorPtr shared() const { return std::make_shared<const SDKNonFatalStepErrors>(*this); }
    bool operator==(const SDKNonFatalStepErrors& other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

} // namespace molvan

template<>
struct std::hash<molvan::SDKFatalStepErrors> {
    std::size_t operator()(const molvan::SDKFatalStepErrors& e) const noexcept { return static_cast<std::size_t>(e.kind()); }
};
template<>
struct std::hash<molvan::SDKNonFatalStepErrors> {
    std::size_t operator()(const molvan::SDKNonFatalStepErrors& e) const noexcept { return static_cast<std::size_t>(e.kind()); }
};
