#pragma once

#include "platform/json/Document.h"
#include "platform/log/Log.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace molvan {

// The kind of a network operation, and the key of the engine's operation table.
enum class NetworkActionType { Inbound, Outbound, InboundOutbound, ActionBlock };
inline constexpr std::array<NetworkActionType, 4> allNetworkActionTypes {
    NetworkActionType::Inbound, NetworkActionType::Outbound, NetworkActionType::InboundOutbound, NetworkActionType::ActionBlock};

// Whether the runner of an operation waits for its result.
enum class NetworkSynchronicity { synchronous, asynchronous };
enum class NetworkStatus { Success, Failure, InProgress };
enum class NetworkInputType { mapped, ordered, unknown };

// A result as runners read it. Host code may bring its own kind of result.
class NetworkResult {
public:
    virtual ~NetworkResult() = default;
    [[nodiscard]] virtual std::optional<std::string> data() const = 0;
    [[nodiscard]] virtual NetworkStatus status() const = 0;
    [[nodiscard]] virtual int code() const = 0;
    // The data as UTF-8 text; absent without data or when the bytes are not UTF-8.
    [[nodiscard]] virtual std::optional<std::string> stringFormat() const;
};

// The result the checkout's own operations report.
//
//   completion(NetworkOperationResult(NetworkStatus::Failure, std::string("IDs not valid"), -1));
class NetworkOperationResult final : public NetworkResult {
public:
    NetworkOperationResult(NetworkStatus status, std::optional<std::string> data, int statusCode)
        : m_data(std::move(data))
        , m_status(status)
        , m_code(statusCode)
    {
    }

    [[nodiscard]] std::optional<std::string> data() const override { return m_data; }
    [[nodiscard]] NetworkStatus status() const override { return m_status; }
    [[nodiscard]] int code() const override { return m_code; }
    void setData(std::optional<std::string> data) { m_data = std::move(data); }
    void setStatus(NetworkStatus status) { m_status = status; }
    void setCode(int code) { m_code = code; }

    // The data decoded as a T; absent without data (logged) or when it does not decode. Never fails.
    template<json::Decodable T>
    [[nodiscard]] std::optional<T> jsonDecode() const
    {
        if (!m_data) {
            log(LogLevel::error, {"NetworkOperationResult.jsonDecode called without data"});
            return std::nullopt;
        }
        auto decoded = json::Document::decode<T>(*m_data);
        if (!decoded)
            return std::nullopt;
        return std::move(*decoded);
    }

    // Equal data (both absent, or the same bytes), status and code.
    bool operator==(const NetworkOperationResult& other) const
    {
        return m_data == other.m_data && m_status == other.m_status && m_code == other.m_code;
    }

private:
    std::optional<std::string> m_data;
    NetworkStatus m_status;
    int m_code;
};

template<typename K, typename V>
class MappedNetworkInput;
template<typename T>
class OrderedNetworkInput;

// The input an operation is handed: an object shared by the caller and the operation.
class NetworkInput {
public:
    virtual ~NetworkInput() = default;
    [[nodiscard]] virtual NetworkInputType inputType() const { return NetworkInputType::unknown; }

    // The stored map when this is a MappedNetworkInput of exactly these types (whatever inputType says).
    template<typename K, typename V>
    [[nodiscard]] std::optional<std::unordered_map<K, V>> asMappedInput() const
    {
        if (auto* mapped = dynamic_cast<const MappedNetworkInput<K, V>*>(this))
            return mapped->input;
        return std::nullopt;
    }
    // The stored list when this is an OrderedNetworkInput of exactly this element type.
    template<typename T>
    [[nodiscard]] std::optional<std::vector<T>> asOrderedInput() const
    {
        if (auto* ordered = dynamic_cast<const OrderedNetworkInput<T>*>(this))
            return ordered->input;
        return std::nullopt;
    }
};

// An input of named values. Written as pairs, a name given twice keeps its later value.
//
//   auto input = std::make_shared<MappedNetworkInput<std::string, std::string>>(
//       std::initializer_list<std::pair<std::string, std::string>>{{"orderID", "EC-1"}});
template<typename K, typename V>
class MappedNetworkInput : public NetworkInput {
public:
    MappedNetworkInput(std::initializer_list<std::pair<K, V>> pairs)
        : input(std::unordered_map<K, V> {})
    {
        for (const auto& [key, value] : pairs)
            (*input)[key] = value;
    }
    [[nodiscard]] NetworkInputType inputType() const override { return m_inputType; }
    void setInputType(NetworkInputType type) { m_inputType = type; }

    std::optional<std::unordered_map<K, V>> input;

private:
    NetworkInputType m_inputType = NetworkInputType::mapped;
};

// An input of values in order.
template<typename T>
class OrderedNetworkInput : public NetworkInput {
public:
    OrderedNetworkInput(std::initializer_list<T> elements)
        : input(std::vector<T>(elements))
    {
    }
    [[nodiscard]] NetworkInputType inputType() const override { return m_inputType; }
    void setInputType(NetworkInputType type) { m_inputType = type; }

    std::optional<std::vector<T>> input;

private:
    NetworkInputType m_inputType = NetworkInputType::ordered;
};

using NetworkInputPtr = std::shared_ptr<NetworkInput>;

// A named unit of network work in the engine's operation table. `operation` does the work; when given a
// completion it reports its result there (from any thread), when given none nobody waits for it.
//
//   NetworkOperation op("Send receipt", NetworkActionType::Outbound, std::nullopt,
//       NetworkSynchronicity::synchronous, [](NetworkInputPtr, NetworkOperation::Completion done) {
//           if (done) done(NetworkOperationResult(NetworkStatus::Success, std::nullopt, 200));
//       });
struct NetworkOperation {
    using Completion = std::function<void(const NetworkResult&)>;
    using Work = std::function<void(NetworkInputPtr input, Completion completion)>;

    // An ActionBlock operation without an action name takes its name as action name.
    NetworkOperation(std::string name, NetworkActionType type, std::optional<std::string> actionName,
        NetworkSynchronicity synchronicity, Work operation)
        : name(std::move(name))
        , type(type)
        , actionName(std::move(actionName))
        , synchronicity(synchronicity)
        , operation(std::move(operation))
    {
        if (type == NetworkActionType::ActionBlock && !this->actionName)
            this->actionName = this->name;
    }

    [[nodiscard]] const std::string& id() const { return name; }

    // Closures cannot be compared: two operations are equal when everything else is.
    bool operator==(const NetworkOperation& other) const
    {
        return name == other.name && type == other.type && actionName == other.actionName
            && synchronicity == other.synchronicity;
    }

    std::string name;
    NetworkActionType type;
    std::optional<std::string> actionName;
    NetworkSynchronicity synchronicity;
    Work operation;
};

// The engine's operation table: the operations of each kind, in the order they run.
using NetworkOperationTable = std::map<NetworkActionType, std::vector<NetworkOperation>>;

} // namespace molvan
