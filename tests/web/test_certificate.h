/*
 * Runs the openssl command line to write an unencrypted RSA key and a one-day self-signed
 * certificate for localhost into the given folder.
 */
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace murmex::testing {

// A self-signed certificate for localhost made for the test: DIR/cert.pem and DIR/key.pem.
inline bool MakeTestCertificate(const QString& dir) {
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                 QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                 QStringLiteral("-keyout"), dir + QStringLiteral("/key.pem"),
                 QStringLiteral("-out"), dir + QStringLiteral("/cert.pem")});
  // False when openssl cannot start, runs longer than a minute or exits non-zero; the files
  // themselves are not checked.
  return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

}  // namespace murmex::testing
