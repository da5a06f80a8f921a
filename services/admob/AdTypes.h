#pragma once
// The small value types of Google Mobile Ads: request, size, position, paid value, reward,
// errors and response info. Shapes follow the SDK's Unity API, in C++.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fl::GoogleMobileAds::Api {

// Where a banner view sits on the screen.
enum class AdPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
std::string_view ToString(AdPosition position);

enum class Orientation { Current, Landscape, Portrait };

class AdSize {
public:
    // Pass as a width to mean "as wide as the screen".
    static constexpr int FullWidth = -1;

    AdSize(int width, int height) : width_(width), height_(height) {}

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize IABBanner() { return {468, 60}; }
    static AdSize Leaderboard() { return {728, 90}; }
    // An anchored adaptive banner for the device's current orientation; FullWidth means the
    // screen's width in density-independent pixels.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsAdaptive() const { return adaptive_; }
    friend bool operator==(const AdSize&, const AdSize&) = default;

private:
    int width_;
    int height_;
    bool adaptive_ = false;
};

class AdRequest {
public:
    std::vector<std::string> Keywords;
    // Network extras, e.g. "collapsible" = "bottom" for a collapsible banner.
    std::map<std::string, std::string> Extras;
};

class RequestConfiguration {
public:
    std::vector<std::string> TestDeviceIds;  // secrets: recorded as a count only
};

// A paid event's value: Value is in micros of CurrencyCode.
class AdValue {
public:
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    PrecisionType Precision = PrecisionType::Unknown;
    int64_t Value = 0;
    std::string CurrencyCode;
};
std::string_view ToString(AdValue::PrecisionType precision);

class Reward {
public:
    std::string Type;
    double Amount = 0;
};

class ResponseInfo {
public:
    std::string GetResponseId() const { return responseId_; }
    std::string GetMediationAdapterClassName() const { return adapterClassName_; }
    std::string ToString() const;

    ResponseInfo(std::string responseId, std::string adapterClassName)
        : responseId_(std::move(responseId)), adapterClassName_(std::move(adapterClassName)) {}

private:
    std::string responseId_;
    std::string adapterClassName_;
};

class AdError {
public:
    // The SDK's codes used here: 0 internal error, 1 invalid request, 2 network error, 3 no fill.
    AdError(int code, std::string domain, std::string message)
        : code_(code), domain_(std::move(domain)), message_(std::move(message)) {}
    virtual ~AdError() = default;

    int GetCode() const { return code_; }
    std::string GetDomain() const { return domain_; }
    std::string GetMessage() const { return message_; }
    std::shared_ptr<AdError> GetCause() const { return nullptr; }
    virtual std::string ToString() const;

private:
    int code_;
    std::string domain_;
    std::string message_;
};

class LoadAdError : public AdError {
public:
    LoadAdError(int code, std::string domain, std::string message, std::shared_ptr<ResponseInfo> info = nullptr)
        : AdError(code, std::move(domain), std::move(message)), responseInfo_(std::move(info)) {}
    std::shared_ptr<ResponseInfo> GetResponseInfo() const { return responseInfo_; }

private:
    std::shared_ptr<ResponseInfo> responseInfo_;
};

}  // namespace fl::GoogleMobileAds::Api
