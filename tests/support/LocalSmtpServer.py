# A mail server for tests on 127.0.0.1, on a port the system picks (printed first).
# Arguments: folder mode certificate key login password [hold]
#   mode: starttls (TLS offered and required before AUTH), plain (no TLS at all, AUTH in the
#   clear offered), implicit (TLS from the first byte), silent (takes the connection and never
#   says a word).
#   hold: seconds the server holds a message before it answers its data (folder/holding
#   exists meanwhile).
# Every login attempt is appended to folder/logins.jsonl and every message is decoded into
# folder/message-N.json; attachments are read by the standards parser (email.policy.default),
# whose defects are recorded.
import asyncio, base64, email, email.header, email.policy, json, os, ssl, sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

folder, mode, certificate, key, login, password = sys.argv[1:7]
hold = float(sys.argv[7]) if len(sys.argv) > 7 else 0
count = 0


def decoded(text):
    if text is None:
        return None
    return str(email.header.make_header(email.header.decode_header(text)))


class Handler:
    async def handle_DATA(self, server, session, envelope):
        global count
        if hold:
            open(os.path.join(folder, "holding"), "w").close()
            await asyncio.sleep(hold)
        count += 1
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=email.policy.compat32)
        strict = email.message_from_bytes(raw, policy=email.policy.default)
        defects = [repr(d) for d in strict.defects]
        body = None
        attachments = []
        for part, parsed in zip(message.walk(), strict.walk()):
            defects += [repr(d) for d in parsed.defects]
            for name, value in parsed.items():
                defects += [name + ": " + repr(d) for d in value.defects]
            if part.is_multipart():
                continue
            if parsed.is_attachment():
                attachments.append({
                    "name": parsed.get_filename(),
                    "type": parsed.get_content_type(),
                    "charset": parsed.get_content_charset(),
                    "content": base64.b64encode(parsed.get_payload(decode=True)).decode(),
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
            "defects": defects,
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

    class Silent(asyncio.Protocol):
        pass

    def factory():
        if mode == "silent":
            return Silent()
        if mode == "starttls":
            return SMTP(Handler(), tls_context=context, require_starttls=True,
                        authenticator=authenticator, auth_require_tls=True)
        return SMTP(Handler(), authenticator=authenticator, auth_require_tls=False)

    server = await asyncio.get_running_loop().create_server(
        factory, "127.0.0.1", 0, ssl=context if mode == "implicit" else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


asyncio.run(main())
