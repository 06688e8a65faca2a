# A mail server for tests on 127.0.0.1, on a port the system picks (printed first).
# Arguments: folder mode certificate key login password
#   mode: starttls (TLS offered and required before AUTH), plain (no TLS at all, AUTH in the
#   clear offered), implicit (TLS from the first byte).
# Every login attempt is appended to folder/logins.jsonl and every message is decoded into
# folder/message-N.json.
import asyncio, base64, email, email.header, email.policy, json, os, ssl, sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

folder, mode, certificate, key, login, password = sys.argv[1:7]
count = 0


def decoded(text):
    if text is None:
        return None
    return str(email.header.make_header(email.header.decode_header(text)))


class Handler:
    async def handle_DATA(self, server, session, envelope):
        global count
        count += 1
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=email.policy.compat32)
        parts = list(message.walk())
        body = None
        attachments = []
        for part in parts:
            if part.is_multipart():
                continue
            disposition = part.get("Content-Disposition")
            if disposition and disposition.startswith("attachment"):
                attachments.append({
                    "name": decoded(part.get_filename()),
                    "content": base64.b64encode(part.get_payload(decode=True)).decode(),
                })
            elif body is None:
                body = part.get_payload(decode=True).decode(part.get_content_charset() or "ascii")
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": message.get("From"),
            "to": message.get("To"),
            "subject": decoded(message.get("Subject")),
            "raw_subject": message.get("Subject"),
            "date": message.get("Date"),
            "message_id": message.get("Message-ID"),
            "body": body,
            "attachments": attachments,
            "tls": session.ssl is not None,
        }
        path = os.path.join(folder, "message-%d.json" % count)
        with open(path + ".part", "w", encoding="utf-8") as out:
            json.dump(record, out, ensure_ascii=False)
        os.replace(path + ".part", path)
        return "250 OK"


def authenticator(server, session, envelope, mechanism, data):
    ok = isinstance(data, LoginPassword) and data.login == login.encode() \
        and data.password == password.encode()
    with open(os.path.join(folder, "logins.jsonl"), "a", encoding="utf-8") as out:
        out.write(json.dumps({"ok": ok, "tls": session.ssl is not None}) + "\n")
    # Not "handled": the server answers a refusal with 535 itself.
    return AuthResult(success=ok, handled=False)


async def main():
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(certificate, key)

    def factory():
        if mode == "starttls":
            return SMTP(Handler(), tls_context=context, require_starttls=True,
                        authenticator=authenticator, auth_require_tls=True)
        return SMTP(Handler(), authenticator=authenticator, auth_require_tls=False)

    server = await asyncio.get_running_loop().create_server(
        factory, "127.0.0.1", 0, ssl=context if mode == "implicit" else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


asyncio.run(main())
