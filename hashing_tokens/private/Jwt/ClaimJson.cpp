#include "ClaimJson.h"

#include <cmath>

namespace
{
	/**
	 * picojson's parse context, with two differences: every nested array and object counts towards the
	 * depth bound (picojson's own context does not count objects), and a number that overflows a double
	 * is stored rather than thrown out of the parser.
	 */
	class FBoundedParseContext
	{
	public:
		FBoundedParseContext(picojson::value* InOut, std::size_t InDepthLeft)
			: Out(InOut)
			, DepthLeft(InDepthLeft)
		{
		}

		bool set_null()
		{
			*Out = picojson::value();
			return true;
		}

		bool set_bool(bool bValue)
		{
			*Out = picojson::value(bValue);
			return true;
		}

		bool set_int64(std::int64_t Value)
		{
			*Out = picojson::value(Value);
			return true;
		}

		bool set_number(double Value)
		{
			// picojson's constructor rejects infinities by throwing; the value is put in afterwards, and
			// picojson's writer prints it as inf or -inf.
			*Out = picojson::value(0.0);
			Out->get<double>() = Value;
			return true;
		}

		template <typename TIterator>
		bool parse_string(picojson::input<TIterator>& In)
		{
			*Out = picojson::value(picojson::string_type, false);
			return picojson::_parse_string(Out->get<std::string>(), In);
		}

		bool parse_array_start()
		{
			if (DepthLeft == 0)
			{
				return false;
			}
			*Out = picojson::value(picojson::array_type, false);
			return true;
		}

		template <typename TIterator>
		bool parse_array_item(picojson::input<TIterator>& In, std::size_t)
		{
			picojson::array& Array = Out->get<picojson::array>();
			Array.emplace_back();
			FBoundedParseContext Item(&Array.back(), DepthLeft - 1);
			return picojson::_parse(Item, In);
		}

		bool parse_array_stop(std::size_t) { return true; }

		bool parse_object_start()
		{
			if (DepthLeft == 0)
			{
				return false;
			}
			*Out = picojson::value(picojson::object_type, false);
			return true;
		}

		template <typename TIterator>
		bool parse_object_item(picojson::input<TIterator>& In, const std::string& Name)
		{
			FBoundedParseContext Member(&Out->get<picojson::object>()[Name], DepthLeft - 1);
			return picojson::_parse(Member, In);
		}

		bool parse_object_stop() { return true; }

	private:
		picojson::value* Out;
		std::size_t DepthLeft;
	};
}

std::optional<picojson::object> ClaimJson::ParseObject(std::string_view Text)
{
	picojson::value Value;
	FBoundedParseContext Context(&Value, MaxDepth);
	picojson::input<const char*> Input(Text.data(), Text.data() + Text.size());
	if (!picojson::_parse(Context, Input) || !Value.is<picojson::object>())
	{
		return std::nullopt;
	}
	return std::move(Value.get<picojson::object>());
}

std::string ClaimJson::Write(const picojson::value& Value)
{
	return Value.serialize();
}
