#include "platform/http/HttpClient.h"

#include "platform/http/HttpMessages.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpUrl.h"

namespace {

using Millis = HttpTransfer::Millis;
using Step = HttpTransfer::Step;

// How long Get lets the request go on before the caller's work: a name
// known to the machine and a near server take far less, a slow name server
// would keep the caller waiting for longer than a user should.
constexpr Millis kHeadStart{30};
constexpr char kWindowClass[] = "GitterpeilHttpClient";
constexpr int kHttpPort = 80;

Millis Now() { return Connection::Now(); }

}  // namespace

HttpClient::HttpClient() : connection_(kWindowClass, *this) {}

HttpClient::~HttpClient() = default;

bool HttpClient::Get(const std::string& url, Done done) {
    if (Busy()) return false;
    done_ = std::move(done);
    undelivered_ = 0;
    transfer_.Start(Now(), Millis(TimeoutMs > 0 ? TimeoutMs : 0), MaxBody);
    starting_ = true;
    try {
        const HttpUrl target = ParseHttpUrl(url);
        request_ = HttpRequestText(target.Host, target.PathAndQuery);
        connection_.Open(target.Host, kHttpPort);
        Settle();
        connection_.HeadStart(kHeadStart, [this] {
            const Step step = transfer_.Current();
            return step != Step::Lookup && step != Step::Connect;
        });
    } catch (const HttpError& e) {
        transfer_.Fail({e.Kind(), e.what()});
    } catch (const NetworkUnavailable& e) {
        transfer_.Fail(SocketFailure(e.Code()));
    } catch (...) {
        transfer_.Fail(Failure(HttpFailureKind::Abandoned));
    }
    starting_ = false;
    // An end that came already is reported from the message loop.
    if (!transfer_.Running() && !connection_.Wake()) Settle();
    return true;
}

void HttpClient::OnAddressFound() { transfer_.LookupDone(Now()); }

// The request is a few hundred bytes, which a new connection always takes
// at once; a send that would block is a failure like any other.
void HttpClient::OnConnected() {
    transfer_.Connected(Now());
    if (transfer_.Current() != Step::Send) return;
    if (const auto error = connection_.Send(request_)) {
        transfer_.SocketError(*error);
    } else {
        transfer_.RequestSent(Now());
    }
}

// All that has arrived is read before it is shown as one piece: showing
// costs far more than reading, and the body's watchdog would otherwise
// count the showing of earlier pieces against data that had long arrived.
void HttpClient::OnReceived(const char* data, std::size_t size) {
    undelivered_ += transfer_.Received(data, size, Now());
}

void HttpClient::OnClosed() { transfer_.Closed(Now()); }

void HttpClient::OnFailed(ConnectionFailure failure, int code) {
    switch (failure) {
        case ConnectionFailure::NoAddress:
            transfer_.LookupFailed();
            break;
        case ConnectionFailure::NotConnected:
            transfer_.ConnectFailed();
            break;
        case ConnectionFailure::SocketError:
            transfer_.SocketError(code);
            break;
        case ConnectionFailure::HandlerFailed:
            transfer_.Fail(Failure(HttpFailureKind::Abandoned));
            break;
    }
}

void HttpClient::OnDeadline() { transfer_.Tick(Now()); }

void HttpClient::Settle() {
    if (!done_) return;
    if (undelivered_ > 0) {
        undelivered_ = 0;
        try {
            if (OnBodyPiece) OnBodyPiece();
        } catch (...) {
            transfer_.Fail(Failure(HttpFailureKind::Abandoned));
        }
    }
    if (transfer_.Running()) {
        connection_.FollowDeadline(transfer_.Deadline());
        return;
    }
    // The connection is closed after every request, failed or not, before
    // anyone hears of the outcome.
    connection_.Close();
    if (starting_) return;
    const Done done = std::move(done_);
    done_ = nullptr;
    std::optional<HttpFailure> failure;
    if (transfer_.Current() == Step::Failed) failure = transfer_.Failure();
    try {
        done(failure);
    } catch (...) {
        // The callback has nobody to pass its failure to.
    }
}
